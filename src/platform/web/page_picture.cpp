// The page's canvas and its picture. The window is drawn at scale 1 into a
// picture of its own; the canvas is that picture scaled, whole or sharp
// (platform/software/scaling), to the space the page gives it in device
// pixels (not CSS pixels: a phone at three device pixels a CSS pixel gets a
// picture three times as sharp), and its CSS size is its device size over
// the device pixel ratio, so that each canvas pixel is one device pixel. The
// page script (page_scaling.js) says how large the space is and which
// scaling the player picked, and maps the pointer back through the same view.
#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "platform/software/scaling/scaling_choice.h"
#include "platform/software/scaling/sharp_scaler.h"
#include "platform/software/scaling/view_transform.h"
#include "platform/web/web_page.h"

EM_JS(void, jsSizeCanvas, (int width, int height, const char* title),
      { kembrikPage.sizeCanvas(width, height, UTF8ToString(title)); });
EM_JS(void, jsShowFrom, (const std::uint32_t* rgba, int width, int height),
      { kembrikPage.showFrom(rgba, width, height); });
EM_JS(void, jsPlaceCanvas, (int width, int height), { kembrikScaling.place(width, height); });
EM_JS(void, jsPut, (int x, int y, int width, int height),
      { kembrikPage.put(x, y, width, height); });

namespace {

// Pictures in the bytes the canvas takes (R, G, B, A: the little-endian word
// 0xAABBGGRR), kept in the module's memory: the page puts rectangles of one
// ImageData over the canvas's, so no array, ImageData or copy is made per
// put. Turned here rather than in the script, where it costs more. The
// scaler mixes the three colours alike, so it scales these words as well.
struct PagePicture {
  int areaWidth = 0;
  int areaHeight = 0;
  std::vector<std::uint32_t> area;  // the window at scale 1
  ViewTransform view;               // at the canvas's top-left
  SharpScaler scaler;
  std::vector<std::uint32_t> canvas;
};
PagePicture picture;

void showScaled(const HalfOpenRect& areaRect) {
  const HalfOpenRect r =
      intersect(areaRect, HalfOpenRect{0, 0, picture.areaWidth, picture.areaHeight});
  if (isEmpty(r)) return;
  const HalfOpenRect shown = picture.scaler.scale(
      picture.area.data(), picture.areaWidth, picture.view.windowRect(r), picture.canvas.data(),
      picture.view.width, picture.view.width, picture.view.height, 0xFF000000u);
  if (!isEmpty(shown)) jsPut(shown.left, shown.top, shown.width(), shown.height());
}

void useView(const ViewTransform& view) {
  picture.view = view;
  picture.view.left = picture.view.top = 0;
  picture.scaler.prepare(picture.view);
  picture.canvas.assign(
      static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height), 0xFF000000u);
  jsShowFrom(picture.canvas.data(), view.width, view.height);
  jsPlaceCanvas(view.width, view.height);
  showScaled(HalfOpenRect{0, 0, picture.areaWidth, picture.areaHeight});
}

}  // namespace

void pageSizeCanvas(int width, int height, const char* title) {
  picture.areaWidth = width;
  picture.areaHeight = height;
  picture.area.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                      0xFF000000u);
  useView(ViewTransform::atScale(1, width, height));
  // The page measures its space and asks for the view that fits it.
  jsSizeCanvas(width, height, title);
}

void pageDraw(const std::uint32_t* pixels, int pitch, const HalfOpenRect& rect, int left, int top) {
  // The part of the rectangle that lands in the window.
  const int x0 = std::max(rect.left, -left), x1 = std::min(rect.right, picture.areaWidth - left);
  const int y0 = std::max(rect.top, -top), y1 = std::min(rect.bottom, picture.areaHeight - top);
  for (int y = y0; y < y1; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    std::uint32_t* out =
        picture.area.data() + static_cast<std::ptrdiff_t>(top + y) * picture.areaWidth + left;
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = row[x];
      out[x] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
  }
}

void pageShow(const HalfOpenRect& rect) {
  showScaled(rect);
}

void pagePut(const std::uint32_t* pixels, int pitch, const HalfOpenRect& rect, int left, int top) {
  pageDraw(pixels, pitch, rect, left, top);
  pageShow(HalfOpenRect{left + rect.left, top + rect.top, left + rect.right, top + rect.bottom});
}

// The page script's calls. The view for a space of width x height device
// pixels, scaled as `choice` says (0: as the space decides, 1: whole, 2:
// sharp); returns the mode shown (0: whole, 1: sharp).
extern "C" EMSCRIPTEN_KEEPALIVE int kembrik_view(int width, int height, int choice) {
  if (picture.areaWidth <= 0) return 0;
  const ScalingChoice c = choice == 1   ? ScalingChoice::Whole
                          : choice == 2 ? ScalingChoice::Sharp
                                        : ScalingChoice::Auto;
  const ScalingMode mode = scalingModeFor(c, width, height, picture.areaWidth, picture.areaHeight);
  const ViewTransform view =
      ViewTransform::fit(mode, width, height, picture.areaWidth, picture.areaHeight);
  if (view.width != picture.view.width || view.height != picture.view.height ||
      view.mode != picture.view.mode) {
    useView(view);
  } else {
    jsPlaceCanvas(view.width, view.height);  // the same picture, centred again
  }
  return mode == ScalingMode::Sharp ? 1 : 0;
}

// A canvas pixel (device pixels from its top-left) to the window pixel
// under its centre.
extern "C" EMSCRIPTEN_KEEPALIVE int kembrik_view_x(int canvasX) {
  return picture.view.areaX(canvasX);
}

extern "C" EMSCRIPTEN_KEEPALIVE int kembrik_view_y(int canvasY) {
  return picture.view.areaY(canvasY);
}
