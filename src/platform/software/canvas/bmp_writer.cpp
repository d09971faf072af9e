/*
 * Builds the complete file in memory, headers first and then the padded pixel rows, and only then
 * opens the path. Bad arguments and oversized pictures are therefore refused before an existing
 * file is truncated.
 */
#include "platform/software/canvas/bmp_writer.h"

#include <cstdio>
#include <vector>

bool writeBmp24(const std::string& path, const std::uint32_t* xrgb, int width, int height) {
  if (width < 0 || height < 0 || (!xrgb && width > 0 && height > 0)) return false;
  // Rows are padded to a multiple of four bytes: width 5 gives 15 bytes, and (15 + 3) & ~3 makes
  // 16.
  const std::size_t rowBytes =
      (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3);
  const std::size_t imageBytes = rowBytes * static_cast<std::size_t>(height);
  const std::size_t fileBytes = 14 + 40 + imageBytes;
  // The header stores the file size in 32 bits.
  if (fileBytes > 0xFFFFFFFFu) return false;

  std::vector<std::uint8_t> out(fileBytes, 0);
  // Storing byte by byte gives little-endian fields on any host.
  auto put16 = [&](std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<std::uint32_t>(fileBytes));
  put32(10, 14 + 40);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  put16(26, 1);   // planes
  put16(28, 24);  // bits per pixel
  put32(34, static_cast<std::uint32_t>(imageBytes));
  put32(38, 2835);  // 72 dpi
  put32(42, 2835);
  for (int y = 0; y < height; ++y) {
    // Bottom-up: the file's first row is the picture's last.
    const std::uint32_t* row = xrgb + static_cast<std::size_t>(height - 1 - y) * width;
    std::uint8_t* to = &out[54 + static_cast<std::size_t>(y) * rowBytes];
    for (int x = 0; x < width; ++x) {
      to[3 * x] = static_cast<std::uint8_t>(row[x]);
      to[3 * x + 1] = static_cast<std::uint8_t>(row[x] >> 8);
      to[3 * x + 2] = static_cast<std::uint8_t>(row[x] >> 16);
    }
  }

  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose comes first in the expression so that it runs even after a short write; buffered data
  // may fail only here.
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}
