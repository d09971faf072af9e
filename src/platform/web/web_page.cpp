#include "platform/web/web_page.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

// Each forwards to the page script's kembrikPage object, made before the
// module starts.
EM_JS(void, jsSizeCanvas, (int width, int height, const char* title),
      { kembrikPage.sizeCanvas(width, height, UTF8ToString(title)); });
EM_JS(void, jsShowFrom, (const std::uint32_t* rgba, int width, int height),
      { kembrikPage.showFrom(rgba, width, height); });
EM_JS(void, jsPut, (int x, int y, int width, int height),
      { kembrikPage.put(x, y, width, height); });
EM_JS(double, jsClock, (), { return kembrikPage.clock(); });
EM_JS(void, jsPlayWave, (int id, const std::uint8_t* wav, int size),
      { kembrikPage.playWave(id, wav, size); });
EM_JS(void, jsStopWave, (), { kembrikPage.stopWave(); });
EM_JS(void, jsAlert, (const char* caption, const char* text),
      { kembrikPage.alert(UTF8ToString(caption), UTF8ToString(text)); });
EM_JS(void, jsWindowGone, (), { kembrikPage.windowGone(); });

namespace {

// The canvas's picture in the bytes it takes (R, G, B, A: the little-endian
// word 0xAABBGGRR), kept in the module's memory: a put turns its rectangle
// into this picture, and the page puts that rectangle of one ImageData over
// it, so no array, ImageData or copy is made per put. Turned here rather than
// in the script, where it costs more.
struct CanvasPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgba;
};
CanvasPicture picture;

}  // namespace

void pageSizeCanvas(int width, int height, const char* title) {
  jsSizeCanvas(width, height, title);
  picture.width = width;
  picture.height = height;
  picture.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  jsShowFrom(picture.rgba.data(), width, height);
}

void pageDraw(const std::uint32_t* pixels, int pitch, const HalfOpenRect& rect, int left, int top) {
  // The part of the rectangle that lands on the canvas.
  const int x0 = std::max(rect.left, -left), x1 = std::min(rect.right, picture.width - left);
  const int y0 = std::max(rect.top, -top), y1 = std::min(rect.bottom, picture.height - top);
  for (int y = y0; y < y1; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    std::uint32_t* out =
        picture.rgba.data() + static_cast<std::ptrdiff_t>(top + y) * picture.width + left;
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = row[x];
      out[x] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
  }
}

void pageShow(const HalfOpenRect& rect) {
  const HalfOpenRect r = intersect(rect, HalfOpenRect{0, 0, picture.width, picture.height});
  if (!isEmpty(r)) jsPut(r.left, r.top, r.width(), r.height());
}

void pagePut(const std::uint32_t* pixels, int pitch, const HalfOpenRect& rect, int left, int top) {
  pageDraw(pixels, pitch, rect, left, top);
  pageShow(HalfOpenRect{left + rect.left, top + rect.top, left + rect.right, top + rect.bottom});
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
