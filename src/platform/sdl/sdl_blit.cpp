#include "platform/sdl/sdl_blit.h"

#include <algorithm>
#include <vector>

SDL_Rect blitScaled(SDL_Surface* dst, const std::uint32_t* src, int srcPitch, const WinRect& rect,
                    int dstX, int dstY, int scale) {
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
      int phase = firstPhase;
      for (int i = 0; i < width; ++i) {
        line[i] = *in | alpha;
        if (++phase == scale) {
          phase = 0;
          ++in;
        }
      }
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
