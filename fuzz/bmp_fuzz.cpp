// libFuzzer entry for the .bmp reader: any bytes must either load into a
// consistent picture or be refused with a message, and drawing whatever
// loaded must stay inside its pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/dib_image.h"

namespace {

// Touches every pixel it is handed, so that a wrong size shows up under the
// address sanitizer.
class SummingCanvas : public Canvas {
 public:
  int width() const override { return 288; }
  int height() const override { return 576; }
  const Pen* selectPen(const Pen* pen) override { return pen; }
  void moveTo(int, int) override {}
  void lineTo(int, int) override {}
  void drawText(const Font&, std::string_view, const HalfOpenRect&, Colour, unsigned) override {}
  void setClipRect(const HalfOpenRect&) override {}
  void resetClip() override {}
  void drawImage(const ImageView& image, const HalfOpenRect&, const HalfOpenRect&) override {
    sum(image);
  }
  void drawTransparent(const ImageView& image, int, int) override { sum(image); }
  void copyRect(Canvas&, const HalfOpenRect&) const override {}
  Colour pixel(int, int) const override { return 0; }

  std::uint32_t total = 0;

 private:
  void sum(const ImageView& image) {
    const std::size_t n =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    for (std::size_t i = 0; i < n; ++i) total += image.pixels[i];
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DibImage image;
  const bool loaded = image.loadFromMemory(data, size);
  if (!loaded) {
    if (image.isLoaded() || image.lastError().empty()) std::abort();
    return 0;
  }
  const ImageView view = image.view();
  if (view.pixels == nullptr || view.width != image.width() || view.height != image.height() ||
      view.width <= 0 || view.height <= 0 || image.bitsPerPixel() <= 0 ||
      image.pixelRows() == nullptr) {
    std::abort();
  }
  SummingCanvas canvas;
  image.draw(canvas, nullptr, nullptr);
  image.drawTransparent(canvas, nullptr, 0);
  image.drawTransparent(canvas, nullptr, 1);
  image.drawTransparent(canvas, nullptr, 1);
  // A second load into a loaded picture is refused and changes nothing.
  if (image.loadFromMemory(data, size) || image.view().pixels != view.pixels) std::abort();
  return 0;
}
