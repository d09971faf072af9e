// Test doubles for the engine's tests: a canvas that records every call and
// paints into a small pixel array, and services with a settable clock that
// record the waves started.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/services.h"

namespace engine_test {

inline std::string rectText(const WinRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

class FakeCanvas : public Canvas {
 public:
  FakeCanvas(int w = 288, int h = 576, std::uint32_t fill = 0)
      : w_(w), h_(h), pixels_(static_cast<std::size_t>(w * h), fill) {
    resetClip();
    log.clear();
  }

  int width() const override { return w_; }
  int height() const override { return h_; }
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
  void drawText(const Font&, std::string_view text, const WinRect& rect, Colour colour,
                unsigned format) override {
    log.push_back("text " + std::string(text) + " " + rectText(rect) + " " +
                  std::to_string(colour) + " " + std::to_string(format));
  }
  void setClipRect(const WinRect& r) override {
    clip_ = r;
    log.push_back("clip " + rectText(r));
  }
  void resetClip() override {
    clip_ = WinRect{0, 0, w_, h_};
    log.push_back("reset");
  }
  // Nearest-pixel copy; a negative source width runs leftwards from src.left.
  void drawImage(const ImageView& image, const WinRect& dest, const WinRect& src) override {
    log.push_back("image " + rectText(dest) + " " + rectText(src));
    const int dw = dest.width(), dh = dest.height(), sw = src.width(), sh = src.height();
    for (int y = 0; y < dh; ++y) {
      for (int x = 0; x < dw; ++x) {
        const int sx = src.left + (sw >= 0 ? x * sw / dw : -(x * -sw / dw));
        const int sy = src.top + y * sh / dh;
        if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) continue;
        put(dest.left + x, dest.top + y, image.pixels[sy * image.width + sx]);
      }
    }
  }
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
  void copyRect(Canvas&, const WinRect& rect) const override {}
  Colour pixel(int x, int y) const override {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    return colourOfPixel(pixels_[static_cast<std::size_t>(y * w_ + x)]);
  }
  std::uint32_t raw(int x, int y) const { return pixels_[static_cast<std::size_t>(y * w_ + x)]; }

  std::vector<std::string> log;

 private:
  void put(int x, int y, std::uint32_t p) {
    if (x < std::max(0, clip_.left) || y < std::max(0, clip_.top) ||
        x >= std::min(w_, clip_.right) || y >= std::min(h_, clip_.bottom)) {
      return;
    }
    pixels_[static_cast<std::size_t>(y * w_ + x)] = p;
  }

  int w_, h_;
  std::vector<std::uint32_t> pixels_;
  WinRect clip_{};
  const Pen* pen_ = nullptr;
};

class FakeServices : public Services {
 public:
  std::uint32_t timeGetTime() override { return clock; }
  bool readRegistryString(const char*, const char*, char*) override { return false; }
  bool writeRegistryString(const char*, const char*, const char*) override { return false; }
  void playWave(int id, const std::uint8_t* wav, std::size_t size) override {
    started.push_back(id);
    lastSize = size;
    lastData = wav;
  }
  void stopWave() override { ++stops; }
  void setCapture() override {}
  void releaseCapture() override {}
  void messageBox(const char*, const char*) override {}
  void showAboutBox() override {}
  void setMenuItemText(int, const char*) override {}
  void destroyWindow() override {}
  void postQuitMessage(int) override {}
  LResult defWindowProc(const Message&) override { return 0; }
  std::unique_ptr<Font> createFont(const char*, int) override { return nullptr; }
  std::unique_ptr<Canvas> createCanvas(int, int) override { return nullptr; }
  Canvas& beginPaint() override { return canvas; }
  void endPaint() override {}

  std::uint32_t clock = 0;
  std::vector<int> started;
  std::size_t lastSize = 0;
  const std::uint8_t* lastData = nullptr;
  int stops = 0;
  FakeCanvas canvas{1, 1};
};

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("kembrik_engine_" + std::to_string(std::random_device{}()) + "_" +
             std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const std::string p = file(name);
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return p;
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Builds .bmp files byte by byte: pixels given top row first as 0x00RRGGBB
// (or as palette indices for indexed images).
struct BmpPicture {
  int width = 1;
  int height = 1;  // negative: rows stored top row first
  int bitsPerPixel = 24;
  int headerSize = 40;  // 40 or 12 (or anything, to test refusals)
  std::uint32_t coloursUsed = 0;
  std::uint32_t compression = 0;
  std::vector<std::uint32_t> masks;    // red, green, blue bit fields, if any
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  std::vector<std::uint32_t> pixels;   // width * |height|, top row first (raw values at 16 bits)
};

inline void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

inline std::vector<std::uint8_t> makeBmp(const BmpPicture& s) {
  std::vector<std::uint8_t> info;
  const int rows = s.height < 0 ? -s.height : s.height;
  put32(info, static_cast<std::uint32_t>(s.headerSize));
  if (s.headerSize == 12) {
    put16(info, static_cast<std::uint32_t>(s.width));
    put16(info, static_cast<std::uint32_t>(s.height));
    put16(info, 1);
    put16(info, static_cast<std::uint32_t>(s.bitsPerPixel));
  } else {
    put32(info, static_cast<std::uint32_t>(s.width));
    put32(info, static_cast<std::uint32_t>(s.height));
    put16(info, 1);
    put16(info, static_cast<std::uint32_t>(s.bitsPerPixel));
    put32(info, s.compression);
    put32(info, 0);
    put32(info, 2835);
    put32(info, 2835);
    put32(info, s.coloursUsed);
    put32(info, 0);
    while (info.size() < static_cast<std::size_t>(s.headerSize)) info.push_back(0);
    // Masks follow a 40-byte header and sit inside the longer ones.
    for (std::size_t i = 0; i < s.masks.size(); ++i) {
      if (s.headerSize == 40) {
        put32(info, s.masks[i]);
      } else {
        for (std::size_t k = 0; k < 4; ++k)
          info[40 + 4 * i + k] = static_cast<std::uint8_t>(s.masks[i] >> (8 * k));
      }
    }
  }
  for (std::uint32_t c : s.palette) {
    info.push_back(static_cast<std::uint8_t>(c));
    info.push_back(static_cast<std::uint8_t>(c >> 8));
    info.push_back(static_cast<std::uint8_t>(c >> 16));
    if (s.headerSize != 12) info.push_back(0);
  }
  const std::size_t stride = (static_cast<std::size_t>(s.width) * s.bitsPerPixel + 31) / 32 * 4;
  for (int fileRow = 0; fileRow < rows; ++fileRow) {
    const int y = s.height < 0 ? fileRow : rows - 1 - fileRow;
    std::vector<std::uint8_t> row(stride, 0);
    for (int x = 0; x < s.width && !s.pixels.empty(); ++x) {
      const std::uint32_t v = s.pixels[static_cast<std::size_t>(y * s.width + x)];
      switch (s.bitsPerPixel) {
        case 1:
          row[x / 8] |= static_cast<std::uint8_t>((v & 1) << (7 - x % 8));
          break;
        case 4:
          row[x / 2] |= static_cast<std::uint8_t>((v & 15) << (x % 2 ? 0 : 4));
          break;
        case 8:
          row[x] = static_cast<std::uint8_t>(v);
          break;
        case 16:
          row[2 * x] = static_cast<std::uint8_t>(v);
          row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
          break;
        case 24:
          row[3 * x] = static_cast<std::uint8_t>(v);
          row[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
          row[3 * x + 2] = static_cast<std::uint8_t>(v >> 16);
          break;
        case 32:
          for (int k = 0; k < 4; ++k) row[4 * x + k] = static_cast<std::uint8_t>(v >> (8 * k));
          break;
        default:
          break;
      }
    }
    info.insert(info.end(), row.begin(), row.end());
  }
  std::vector<std::uint8_t> file;
  file.push_back('B');
  file.push_back('M');
  put32(file, static_cast<std::uint32_t>(14 + info.size()));
  put32(file, 0);
  put32(file, static_cast<std::uint32_t>(14 + 40));
  file.insert(file.end(), info.begin(), info.end());
  return file;
}

}  // namespace engine_test
