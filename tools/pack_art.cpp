// Packs the game's pictures for the page: one file of every picture, each
// as its name, its size and its bytes, the pixel rows of a 24-bit .bmp each
// less its left neighbour (as a .png's Sub filter does), which a web
// server's gzip then packs a fifth smaller than the .bmp itself. The page
// undoes the filter (page_art.js) and puts the very same files in its file
// system. Usage: kembrik_pack_art OUTPUT FILE...
//
// The pack: for each file, u8 name length, the name, u32 size (little
// endian), then the bytes.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "gen_file.h"

namespace {

std::uint32_t le32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at])) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

// A 24-bit uncompressed .bmp's rows Sub-filtered in place; anything else as it is.
void filterRows(std::string& bmp) {
  if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M') return;
  const std::uint32_t offset = le32(bmp, 10);
  const auto width = static_cast<std::int32_t>(le32(bmp, 18));
  const auto height = static_cast<std::int32_t>(le32(bmp, 22));
  const int bits = static_cast<std::uint8_t>(bmp[28]) | static_cast<std::uint8_t>(bmp[29]) << 8;
  if (bits != 24 || le32(bmp, 30) != 0 || width <= 0) return;
  const std::size_t pitch = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  const std::size_t rows = static_cast<std::size_t>(height < 0 ? -height : height);
  if (offset + pitch * rows > bmp.size()) return;
  for (std::size_t y = 0; y < rows; ++y) {
    char* row = &bmp[offset + y * pitch];
    for (std::size_t i = static_cast<std::size_t>(width) * 3 - 1; i >= 3; --i)
      row[i] = static_cast<char>(row[i] - row[i - 3]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT FILE...\n", argv[0]);
    return 2;
  }
  std::string pack;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string file = bytes.str();
    const std::string name = std::filesystem::path(argv[i]).filename().string();
    if (!in || name.size() > 255) {
      std::fprintf(stderr, "kembrik_pack_art: cannot pack %s\n", argv[i]);
      return 1;
    }
    filterRows(file);
    pack += static_cast<char>(name.size());
    pack += name;
    for (int shift = 0; shift < 32; shift += 8) pack += static_cast<char>(file.size() >> shift);
    pack += file;
  }
  if (!gen::writeFile(argv[1], pack.data(), pack.size())) {
    std::fprintf(stderr, "kembrik_pack_art: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
