// Test doubles for the engine's tests: a canvas that records every call and
// paints into a small pixel array, and the headless services with a clock
// the test sets by hand and a record of every wave started and stopped.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/headless/headless_services.h"
#include "unit/support/bmp_builder.h"
#include "unit/support/temp_folder.h"

namespace engine_test {

// The result goes into the canvas log, which tests compare as exact text, so a change of order or
// separator here breaks their expected strings.
inline std::string rectText(const HalfOpenRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

class FakeCanvas : public Canvas {
 public:
  FakeCanvas(int w = 288, int h = 576, std::uint32_t fill = 0)
      : w_(w), h_(h), pixels_(static_cast<std::size_t>(w * h), fill) {
    // resetClip opens the clip to the whole canvas, without which put would drop every pixel. It
    // also logs "reset", so the log is cleared afterwards and a test starts with an empty one.
    resetClip();
    log.clear();
  }

  int width() const override { return w_; }
  int height() const override { return h_; }
  // Returns the pen selected before, so a caller can put it back. The log tells only whether a pen
  // was given, not which one.
  const Pen* selectPen(const Pen* pen) override {
    const Pen* old = pen_;
    pen_ = pen;
    log.push_back(pen ? "pen" : "pen null");
    return old;
  }
  void moveTo(int x, int y) override {
    log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  }
  void lineTo(int x, int y) override {
    log.push_back("line " + std::to_string(x) + "," + std::to_string(y));
  }
  void drawText(const Font&, std::string_view text, const HalfOpenRect& rect, Colour colour,
                unsigned format) override {
    log.push_back("text " + std::string(text) + " " + rectText(rect) + " " +
                  std::to_string(colour) + " " + std::to_string(format));
  }
  void setClipRect(const HalfOpenRect& r) override {
    clip_ = r;
    log.push_back("clip " + rectText(r));
  }
  void resetClip() override {
    clip_ = HalfOpenRect{0, 0, w_, h_};
    log.push_back("reset");
  }
  // Nearest-pixel copy; a negative source width runs leftwards from src.left.
  void drawImage(const ImageView& image, const HalfOpenRect& dest,
                 const HalfOpenRect& src) override {
    log.push_back("image " + rectText(dest) + " " + rectText(src));
    const int dw = dest.width(), dh = dest.height(), sw = src.width(), sh = src.height();
    for (int y = 0; y < dh; ++y) {
      for (int x = 0; x < dw; ++x) {
        // Scales by integer division: a source width of 2 over a target width of 4 reads columns
        // 0, 0, 1, 1. Mirrored, with src.left 7 and widths of -4 and 4, it reads 7, 6, 5, 4.
        const int sx = src.left + (sw >= 0 ? x * sw / dw : -(x * -sw / dw));
        const int sy = src.top + y * sh / dh;
        // Target pixels whose source falls outside the image keep their old value.
        if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) continue;
        put(dest.left + x, dest.top + y, image.pixels[sy * image.width + sx]);
      }
    }
  }
  // Only a pixel whose whole 32-bit value is zero is skipped; black with any other bit set is
  // painted.
  void drawTransparent(const ImageView& image, int x, int y) override {
    log.push_back("transparent " + std::to_string(x) + "," + std::to_string(y) + " " +
                  std::to_string(image.width) + "x" + std::to_string(image.height));
    for (int j = 0; j < image.height; ++j) {
      for (int i = 0; i < image.width; ++i) {
        const std::uint32_t p = image.pixels[j * image.width + i];
        if (p != 0) put(x + i, y + j, p);
      }
    }
  }
  // Copies nothing and logs nothing, so a test cannot observe this call.
  void copyRect(Canvas&, const HalfOpenRect& rect) const override {}
  Colour pixel(int x, int y) const override {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    return colourOfPixel(pixels_[static_cast<std::size_t>(y * w_ + x)]);
  }
  // Gives the stored value without pixel's colour conversion or bounds check, so x and y must lie
  // on the canvas.
  std::uint32_t raw(int x, int y) const { return pixels_[static_cast<std::size_t>(y * w_ + x)]; }

  std::vector<std::string> log;

 private:
  // Both image calls paint through here. The clip is stored as given and cut to the canvas only
  // now: a clip of -5,0,300,10 on a canvas 288 wide lets through x 0 to 287 and y 0 to 9.
  void put(int x, int y, std::uint32_t p) {
    if (x < std::max(0, clip_.left) || y < std::max(0, clip_.top) ||
        x >= std::min(w_, clip_.right) || y >= std::min(h_, clip_.bottom)) {
      return;
    }
    pixels_[static_cast<std::size_t>(y * w_ + x)] = p;
  }

  int w_, h_;
  std::vector<std::uint32_t> pixels_;
  HalfOpenRect clip_{};
  const Pen* pen_ = nullptr;
};

// The window is one pixel: the engine's tests never paint through it.
class FakeServices : public HeadlessServices {
 public:
  FakeServices() : HeadlessServices(onePixel()) {}

  std::uint32_t timeGetTime() override { return clock; }
  void playWave(int id, const std::uint8_t* wav, std::size_t size) override {
    started.push_back(id);
    lastSize = size;
    // Only the pointer is kept, and the next call replaces it, while started grows until the test
    // clears it.
    lastData = wav;
  }
  void stopWave() override { ++stops; }

  std::uint32_t clock = 0;
  std::vector<int> started;
  std::size_t lastSize = 0;
  const std::uint8_t* lastData = nullptr;
  int stops = 0;

 private:
  // Static because it supplies the base constructor's argument, before this class's own members
  // exist.
  static WindowDescription onePixel() {
    WindowDescription w;
    w.clientWidth = w.clientHeight = 1;
    return w;
  }
};

// A fresh folder of its own, removed at the end, with a way to put bytes in it.
class TempDir : public test_support::TempFolder {
 public:
  TempDir() : TempFolder("kembrik-engine-") {}
  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    return writeTo(file(name), bytes);
  }
  static std::string writeTo(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned. Binary mode keeps line ends such as CR LF byte for byte.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
};

using bmp_builder::BmpPicture;
using bmp_builder::makeBmp;

}  // namespace engine_test
