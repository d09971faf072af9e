// Writes a handful of small .bmp files of every kind the reader accepts into
// the folder given as the only argument: the fuzzer's starting corpus.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "unit/support/bmp_builder.h"

namespace {

struct Seed {
  const char* name;
  int width, height, bpp, headerSize;
  std::uint32_t compression, colours;
};

// A small picture of the seed's kind, its pixels and palette a fixed pattern.
std::vector<std::uint8_t> build(const Seed& s) {
  bmp_builder::BmpPicture p;
  p.width = s.width;
  p.height = s.height;
  p.bitsPerPixel = s.bpp;
  p.headerSize = s.headerSize;
  p.compression = s.compression;
  p.coloursUsed = s.colours;
  if (s.compression == 3) {
    if (s.bpp == 16) {
      p.masks = {0xF800, 0x07E0, 0x001F};
    } else {
      p.masks = {0xFF0000, 0xFF00, 0xFF};
    }
  }
  const int entries = s.bpp <= 8 ? (s.colours ? static_cast<int>(s.colours) : 1 << s.bpp) : 0;
  for (int i = 0; i < entries; ++i) {
    p.palette.push_back(
        static_cast<std::uint32_t>((255 - i) << 16 | (i * 91 & 0xFF) << 8 | (i * 37 & 0xFF)));
  }
  const int rows = s.height < 0 ? -s.height : s.height;
  for (int i = 0; i < s.width * rows; ++i) {
    const std::uint32_t v = static_cast<std::uint32_t>(i) * 0x9E3779B1u;
    // Indexed pixels stay within the palette; 16 and 24 bits keep their low bits.
    p.pixels.push_back(entries      ? v % static_cast<std::uint32_t>(entries)
                       : s.bpp < 32 ? v & ((1u << s.bpp) - 1)
                                    : v);
  }
  return bmp_builder::makeBmp(p);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const Seed seeds[] = {
      {"rgb24", 5, 3, 24, 40, 0, 0},         {"rgb24_topdown", 3, -4, 24, 40, 0, 0},
      {"xrgb32", 3, 2, 32, 40, 0, 0},        {"fields32", 2, 2, 32, 40, 3, 0},
      {"rgb555", 3, 3, 16, 40, 0, 0},        {"fields565", 3, 2, 16, 40, 3, 0},
      {"fields565_v5", 3, 2, 16, 124, 3, 0}, {"rgb24_v4", 2, 2, 24, 108, 0, 0},
      {"pal8", 7, 3, 8, 40, 0, 0},           {"pal8_used16", 5, 2, 8, 40, 0, 16},
      {"pal4", 9, 3, 4, 40, 0, 0},           {"pal1", 17, 2, 1, 40, 0, 0},
      {"core8", 3, 3, 8, 12, 0, 0},          {"core4", 5, 2, 4, 12, 0, 0},
      {"core1", 9, 2, 1, 12, 0, 0},          {"core24", 3, 2, 24, 12, 0, 0},
  };
  for (const Seed& s : seeds) {
    const std::string path = std::string(argv[1]) + "/" + s.name + ".bmp";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    const std::vector<std::uint8_t> bytes = build(s);
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !ok) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
