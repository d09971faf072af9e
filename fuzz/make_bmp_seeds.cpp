// Writes a handful of small .bmp files of every kind the reader accepts into
// the folder given as the only argument: the fuzzer's starting corpus.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

struct Seed {
  const char* name;
  int width, height, bpp, headerSize;
  std::uint32_t compression, colours;
};

std::vector<std::uint8_t> build(const Seed& s) {
  std::vector<std::uint8_t> info;
  put32(info, static_cast<std::uint32_t>(s.headerSize));
  if (s.headerSize == 12) {
    put16(info, static_cast<std::uint32_t>(s.width));
    put16(info, static_cast<std::uint32_t>(s.height));
    put16(info, 1);
    put16(info, static_cast<std::uint32_t>(s.bpp));
  } else {
    put32(info, static_cast<std::uint32_t>(s.width));
    put32(info, static_cast<std::uint32_t>(s.height));
    put16(info, 1);
    put16(info, static_cast<std::uint32_t>(s.bpp));
    put32(info, s.compression);
    for (int i = 0; i < 3; ++i) put32(info, 0);
    put32(info, s.colours);
    put32(info, 0);
    while (info.size() < static_cast<std::size_t>(s.headerSize)) info.push_back(0);
    if (s.compression == 3) {
      const std::uint32_t masks16[3] = {0xF800, 0x07E0, 0x001F};
      const std::uint32_t masks32[3] = {0xFF0000, 0xFF00, 0xFF};
      for (int i = 0; i < 3; ++i) {
        const std::uint32_t m = s.bpp == 16 ? masks16[i] : masks32[i];
        if (s.headerSize == 40) {
          put32(info, m);
        } else {
          for (int k = 0; k < 4; ++k)
            info[40 + 4 * i + k] = static_cast<std::uint8_t>(m >> (8 * k));
        }
      }
    }
  }
  const int entries = s.bpp <= 8 ? (s.colours ? static_cast<int>(s.colours) : 1 << s.bpp) : 0;
  for (int i = 0; i < entries; ++i) {
    info.push_back(static_cast<std::uint8_t>(i * 37));
    info.push_back(static_cast<std::uint8_t>(i * 91));
    info.push_back(static_cast<std::uint8_t>(255 - i));
    if (s.headerSize != 12) info.push_back(0);
  }
  const int rows = s.height < 0 ? -s.height : s.height;
  const std::size_t stride =
      (static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.bpp) + 31) / 32 * 4;
  for (std::size_t i = 0; i < stride * static_cast<std::size_t>(rows); ++i) {
    info.push_back(static_cast<std::uint8_t>(i * 13 + 7));
  }
  std::vector<std::uint8_t> file = {'B', 'M'};
  put32(file, static_cast<std::uint32_t>(14 + info.size()));
  put32(file, 0);
  put32(file,
        14 + static_cast<std::uint32_t>(info.size() - stride * static_cast<std::size_t>(rows)));
  file.insert(file.end(), info.begin(), info.end());
  return file;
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
