#include "platform/software/scaling/sharp_scaler.h"

#include <algorithm>
#include <cstring>

std::vector<SharpScaler::Sample> SharpScaler::samples(int size, int areaSize, int scale) {
  // The picture scaled up `scale` times (each game pixel scale x scale
  // pixels), then sampled linearly at each window pixel's centre: in the
  // scaled-up picture's pixels, window pixel i's centre is at
  // u = (i + 1/2) * scale * areaSize / size - 1/2 from the first pixel's
  // centre. Only where u falls between the last scaled-up pixel of one game
  // pixel and the first of the next does the window pixel mix two.
  std::vector<Sample> out(static_cast<std::size_t>(size));
  const long long span = static_cast<long long>(scale) * areaSize;  // scaled-up pixels
  const long long den = 2LL * size;
  for (int i = 0; i < size; ++i) {
    const long long num = (2LL * i + 1) * span - size;
    Sample& s = out[static_cast<std::size_t>(i)];
    if (num < 0) continue;  // before the first centre: the first pixel
    const long long j = num / den;
    s.first = static_cast<int>(std::min(j, span - 1) / scale);
    if (j + 1 >= span || (j + 1) % scale != 0) continue;  // both in one game pixel
    s.nextShare = static_cast<int>(((num - j * den) * 256 + den / 2) / den);
    if (s.nextShare == 256) {
      s.first += 1;
      s.nextShare = 0;
    }
  }
  return out;
}

void SharpScaler::prepare(const ViewTransform& view) {
  if (view == view_ && !columns_.empty()) return;
  view_ = view;
  columns_ = samples(view.width, view.areaWidth, view.scale);
  rows_ = samples(view.height, view.areaHeight, view.scale);
}

void SharpScaler::scaleRow(const std::uint32_t* above, const std::uint32_t* below, int rowShare,
                           int x0, int x1, std::uint32_t* out, std::uint32_t alpha) const {
  for (int x = x0; x < x1; ++x) {
    const Sample& c = columns_[static_cast<std::size_t>(x)];
    std::uint32_t p = above[c.first];
    if (c.nextShare) p = mixPixels(p, above[c.first + 1], c.nextShare);
    if (rowShare) {
      std::uint32_t q = below[c.first];
      if (c.nextShare) q = mixPixels(q, below[c.first + 1], c.nextShare);
      p = mixPixels(p, q, rowShare);
    }
    *out++ = p | alpha;
  }
}

HalfOpenRect SharpScaler::scale(const std::uint32_t* picture, int pitch, HalfOpenRect r,
                                std::uint32_t* out, int outPitch, int outWidth, int outHeight,
                                std::uint32_t alpha) const {
  const ViewTransform& v = view_;
  r = intersect(r, HalfOpenRect{v.left, v.top, v.left + v.width, v.top + v.height});
  r = intersect(r, HalfOpenRect{0, 0, outWidth, outHeight});
  if (isEmpty(r)) return HalfOpenRect{r.left, r.top, r.left, r.top};
  const int x0 = r.left - v.left, x1 = r.right - v.left;
  const Sample* previous = nullptr;
  for (int y = r.top; y < r.bottom; ++y) {
    const Sample& row = rows_[static_cast<std::size_t>(y - v.top)];
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * outPitch + r.left;
    if (previous && row.nextShare == 0 && previous->nextShare == 0 &&
        row.first == previous->first) {
      // The same game row as the line above, unmixed: copy that line.
      std::memcpy(line, line - outPitch, static_cast<std::size_t>(r.width()) * 4);
      continue;
    }
    const std::uint32_t* above = picture + static_cast<std::ptrdiff_t>(row.first) * pitch;
    const std::uint32_t* below = row.nextShare ? above + pitch : above;
    scaleRow(above, below, row.nextShare, x0, x1, line, alpha);
    previous = &row;
  }
  return r;
}
