#include "platform/web/web_page.h"

#include <emscripten.h>

#include <vector>

// Each forwards to the page script's kembrikPage object, made before the
// module starts.
EM_JS(void, jsSizeCanvas, (int width, int height, const char* title),
      { kembrikPage.sizeCanvas(width, height, UTF8ToString(title)); });
EM_JS(void, jsPut, (const std::uint32_t* rgba, int width, int height, int x, int y),
      { kembrikPage.put(rgba, width, height, x, y); });
EM_JS(double, jsClock, (), { return kembrikPage.clock(); });
EM_JS(void, jsPlayWave, (int id, const std::uint8_t* wav, int size),
      { kembrikPage.playWave(id, wav, size); });
EM_JS(void, jsStopWave, (), { kembrikPage.stopWave(); });
EM_JS(void, jsAlert, (const char* caption, const char* text),
      { kembrikPage.alert(UTF8ToString(caption), UTF8ToString(text)); });
EM_JS(void, jsWindowGone, (), { kembrikPage.windowGone(); });

void pageSizeCanvas(int width, int height, const char* title) {
  jsSizeCanvas(width, height, title);
}

void pagePut(const std::uint32_t* pixels, int pitch, const HalfOpenRect& rect, int left, int top) {
  const int w = rect.width(), h = rect.height();
  if (w <= 0 || h <= 0) return;
  // The canvas takes bytes R, G, B, A: the same pixel as a little-endian word
  // 0xAABBGGRR. Turned here rather than in the script, where it costs more.
  static std::vector<std::uint32_t> rgba;
  rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  std::uint32_t* out = rgba.data();
  for (int y = rect.top; y < rect.bottom; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch + rect.left;
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = row[x];
      *out++ = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
  }
  jsPut(rgba.data(), w, h, left + rect.left, top + rect.top);
}

std::uint32_t pageClockMs() {
  const double ms = jsClock();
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
