// One .bmp picture in memory. load() reads and validates the file; the
// picture is then decoded once into XRGB pixels for drawing. Transparent
// drawing treats pure black as transparent; its mirrored variant is prepared
// on first use and kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/win_types.h"

class DibImage {
 public:
  DibImage() = default;
  DibImage(const DibImage&) = delete;
  DibImage& operator=(const DibImage&) = delete;
  DibImage(DibImage&&) = default;
  DibImage& operator=(DibImage&&) = default;

  // False (and nothing changes) when already loaded, or when the file is
  // missing or not a .bmp this reader accepts; lastError() then says why.
  bool load(const char* path);
  // The same checks on a whole file already in memory.
  bool loadFromMemory(const std::uint8_t* bytes, std::size_t size);

  bool isLoaded() const { return !data_.empty(); }
  int width() const;
  int height() const;
  HalfOpenRect bounds() const;
  int bitsPerPixel() const;  // -1 when not loaded
  int colourCount() const;   // -1 when not loaded
  int paletteEntries() const { return static_cast<int>(palette_.size()); }
  const std::uint8_t* pixelRows() const;  // null when not loaded
  const std::uint8_t* data() const { return data_.empty() ? nullptr : data_.data(); }
  bool fromFile() const { return fromFile_; }
  const std::string& lastError() const { return lastError_; }

  // Decoded pixels, XRGB8888 top-down.
  ImageView view() const;

  // Opaque copy, direct when dest and src have the same size, else stretched;
  // null dest or src stand for the whole picture.
  bool draw(Canvas& canvas, const HalfOpenRect* dest, const HalfOpenRect* src) const;
  // Black-keyed copy at dest's corner; variant 0 normal, 1 mirrored.
  bool drawTransparent(Canvas& canvas, const HalfOpenRect* dest, int variant);
  // True when the picture has no pure black pixel, so that its black-keyed
  // copy is an opaque one (which costs much less).
  bool opaque() const { return isLoaded() && opaque_; }

 private:
  // Takes a validated data block (the file after its 14-byte header) and
  // decodes it; false with lastError_ set, and nothing changed, otherwise.
  bool adopt(std::vector<std::uint8_t>&& data);

  bool fromFile_ = false;
  bool opaque_ = false;
  int width_ = 0;
  int height_ = 0;
  int bitsPerPixel_ = -1;
  int colourCount_ = -1;
  std::size_t rowsOffset_ = 0;           // in data_
  std::vector<std::uint8_t> data_;       // the file after its 14-byte header
  std::vector<std::uint32_t> palette_;   // 0x00RRGGBB entries, indexed images only
  std::vector<std::uint32_t> pixels_;    // decoded, top-down
  std::vector<std::uint32_t> mirrored_;  // built on the first mirrored draw
  std::string lastError_;
};
