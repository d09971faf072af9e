// The store screenshots of the game, from the runner's own screenshots: each
// 24-bit .bmp the runner wrote becomes a .png at a whole scale (software
// centres and stores want pictures larger than the 288 x 576 window).
//
//   kembrik_gen_screenshots SCALE IN.bmp OUT.png [IN.bmp OUT.png]...
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gen_png.h"

namespace {

std::uint32_t little(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

// An uncompressed 24-bit .bmp, bottom-up or top-down, as opaque ARGB rows.
bool readBmp(const std::string& path, int& width, int& height, std::vector<std::uint32_t>& argb) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || little(b, 28, 2) != 24) return false;
  const std::uint32_t offset = little(b, 10, 4);
  width = static_cast<int>(little(b, 18, 4));
  const auto rawHeight = static_cast<std::int32_t>(little(b, 22, 4));
  height = rawHeight < 0 ? -rawHeight : rawHeight;
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  if (width <= 0 || height <= 0 || offset + stride * height > b.size()) return false;
  argb.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const std::size_t row = offset + stride * (rawHeight < 0 ? y : height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const std::size_t p = row + 3 * static_cast<std::size_t>(x);
      argb[static_cast<std::size_t>(y) * width + x] =
          0xFF000000u | (std::uint32_t{b[p + 2]} << 16) | (std::uint32_t{b[p + 1]} << 8) | b[p];
    }
  }
  return true;
}

// Each pixel a scale x scale block: the game's hard edges stay hard.
std::vector<std::uint32_t> scaled(const std::vector<std::uint32_t>& argb, int width, int height,
                                  int scale) {
  std::vector<std::uint32_t> out(argb.size() * scale * scale);
  const int outWidth = width * scale;
  for (int y = 0; y < height * scale; ++y)
    for (int x = 0; x < outWidth; ++x)
      out[static_cast<std::size_t>(y) * outWidth + x] =
          argb[static_cast<std::size_t>(y / scale) * width + x / scale];
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const int scale = argc > 1 ? std::atoi(argv[1]) : 0;
  if (argc < 4 || argc % 2 != 0 || scale < 1 || scale > 8) {
    std::fprintf(stderr, "usage: kembrik_gen_screenshots SCALE IN.bmp OUT.png...\n");
    return 2;
  }
  for (int i = 2; i + 1 < argc; i += 2) {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
    if (!readBmp(argv[i], width, height, argb)) {
      std::fprintf(stderr, "kembrik_gen_screenshots: %s is not a 24-bit .bmp\n", argv[i]);
      return 1;
    }
    if (!gen::writePng(argv[i + 1], width * scale, height * scale,
                       scaled(argb, width, height, scale))) {
      std::fprintf(stderr, "kembrik_gen_screenshots: cannot write %s\n", argv[i + 1]);
      return 1;
    }
  }
  return 0;
}
