// Builds .bmp files byte by byte, of any kind the reader knows and of kinds
// it must refuse: the fixtures of the image tests and the fuzzer's seeds.
#pragma once

#include <cstdint>
#include <vector>

namespace bmp_builder {

// Pixels are given top row first as 0x00RRGGBB (or as palette indices for
// indexed images).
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
  const std::size_t rowsStart = 14 + info.size();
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
  put32(file, static_cast<std::uint32_t>(rowsStart));
  file.insert(file.end(), info.begin(), info.end());
  return file;
}

}  // namespace bmp_builder
