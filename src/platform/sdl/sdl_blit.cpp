#include "platform/sdl/sdl_blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Four pixels in one store, through the compiler's vector extension (the
// width every x86-64 has): at 4x and 8x a whole block is one or two stores.
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));

void repeatPixel(std::uint32_t* out, std::uint32_t p, int times) {
  const Pixels4 four = {p, p, p, p};
  int i = 0;
  for (; i + 4 <= times; i += 4) std::memcpy(out + i, &four, sizeof four);
  for (; i < times; ++i) out[i] = p;
}

// Blocks of `scale` whole copies of count source pixels, the block size fixed
// at compile time for the scales a desktop uses, so that each block is a few
// straight stores.
template <int kScale>
void widenBlocks(std::uint32_t* out, const std::uint32_t* in, int count, std::uint32_t alpha) {
  for (int i = 0; i < count; ++i, out += kScale) repeatPixel(out, in[i] | alpha, kScale);
}

void widenBlocks(std::uint32_t* out, const std::uint32_t* in, int count, int scale,
                 std::uint32_t alpha) {
  switch (scale) {
    case 2:
      return widenBlocks<2>(out, in, count, alpha);
    case 3:
      return widenBlocks<3>(out, in, count, alpha);
    case 4:
      return widenBlocks<4>(out, in, count, alpha);
    case 8:
      return widenBlocks<8>(out, in, count, alpha);
    default:
      for (int i = 0; i < count; ++i, out += scale) repeatPixel(out, in[i] | alpha, scale);
  }
}

}  // namespace

void scaleRow(std::uint32_t* out, const std::uint32_t* in, int width, int phase, int scale,
              std::uint32_t alpha) {
  if (scale == 1) {
    for (int i = 0; i < width; ++i) out[i] = in[i] | alpha;
    return;
  }
  int done = 0;
  if (phase != 0) {  // the rest of a block cut by the left edge
    done = std::min(width, scale - phase);
    repeatPixel(out, *in++ | alpha, done);
  }
  const int blocks = (width - done) / scale;
  widenBlocks(out + done, in, blocks, scale, alpha);
  done += blocks * scale;
  if (done < width) repeatPixel(out + done, in[blocks] | alpha, width - done);
}

SDL_Rect blitScaled(SDL_Surface* dst, const std::uint32_t* src, int srcPitch,
                    const HalfOpenRect& rect, int dstX, int dstY, int scale) {
  SDL_Rect out{0, 0, 0, 0};
  if (!dst || rect.width() <= 0 || rect.height() <= 0) return out;
  // Clip in destination pixels, then walk back to source pixels.
  int x0 = std::max(dstX + rect.left * scale, 0);
  int y0 = std::max(dstY + rect.top * scale, 0);
  int x1 = std::min(dstX + rect.right * scale, dst->w);
  int y1 = std::min(dstY + rect.bottom * scale, dst->h);
  if (x0 >= x1 || y0 >= y1) return out;

  bool direct = dst->format->format == SDL_PIXELFORMAT_RGB888 ||
                dst->format->format == SDL_PIXELFORMAT_ARGB8888;
  std::uint32_t alpha = dst->format->format == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0;
  std::vector<std::uint32_t> row;
  if (!direct) row.resize(static_cast<std::size_t>(x1 - x0));

  if (SDL_MUSTLOCK(dst)) SDL_LockSurface(dst);
  auto* base = static_cast<std::uint8_t*>(dst->pixels);
  const int width = x1 - x0;
  // The source column of x0 and how far into its block x0 falls.
  const int firstColumn = (x0 - dstX) / scale;
  const int firstPhase = (x0 - dstX) % scale;
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* line =
        direct ? reinterpret_cast<std::uint32_t*>(base + y * dst->pitch) + x0 : row.data();
    if (direct && y != y0 && (y - dstY) % scale != 0) {
      // A repeated row: the one above, already scaled.
      const std::uint32_t* above =
          reinterpret_cast<const std::uint32_t*>(base + (y - 1) * dst->pitch) + x0;
      std::copy(above, above + width, line);
      continue;
    }
    const std::uint32_t* in =
        src + static_cast<std::ptrdiff_t>((y - dstY) / scale) * srcPitch + firstColumn;
    if (scale == 1 && alpha == 0) {
      std::copy(in, in + width, line);
    } else {
      scaleRow(line, in, width, firstPhase, scale, alpha);
    }
    if (!direct) {
      SDL_ConvertPixels(width, 1, SDL_PIXELFORMAT_RGB888, row.data(), width * 4,
                        dst->format->format,
                        base + y * dst->pitch + x0 * dst->format->BytesPerPixel, dst->pitch);
    }
  }
  if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
  out = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
  return out;
}

int fittingScale(int width, int height, const SDL_Rect& usable) {
  int scale = 1;
  while (width * (scale + 1) <= usable.w && height * (scale + 1) <= usable.h) ++scale;
  return scale;
}

int unscale(int windowPixels, int scale) {
  return windowPixels >= 0 ? windowPixels / scale : -((-windowPixels + scale - 1) / scale);
}
