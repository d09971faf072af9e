/*
 * Carries clock, sound, alert and window-closing calls across to the page script; text crosses as
 * pointers decoded from UTF-8 there, wave data as an address and a size.
 */
#include "platform/web/web_page.h"

#include <emscripten.h>

// Each forwards to the page script's kembrikPage object, made before the
// module starts.
EM_JS(double, jsClock, (), { return kembrikPage.clock(); });
EM_JS(void, jsPlayWave, (int id, const std::uint8_t* wav, int size),
      { kembrikPage.playWave(id, wav, size); });
EM_JS(void, jsStopWave, (), { kembrikPage.stopWave(); });
EM_JS(void, jsAlert, (const char* caption, const char* text),
      { kembrikPage.alert(UTF8ToString(caption), UTF8ToString(text)); });
EM_JS(void, jsWindowGone, (), { kembrikPage.windowGone(); });

std::uint32_t pageClockMs() {
  const double ms = jsClock();
  // Milliseconds since the epoch exceed 32 bits, and converting such a double directly is
  // undefined; through 64 bits it wraps, 4294967301 giving 5.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

void pagePlayWave(int id, const std::uint8_t* wav, std::size_t size) {
  jsPlayWave(id, wav, static_cast<int>(size));
}

void pageStopWave() {
  jsStopWave();
}

void pageAlert(const char* caption, const char* text) {
  jsAlert(caption, text);
}

void pageWindowGone() {
  jsWindowGone();
}
