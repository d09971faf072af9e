#include "engine/dirty_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/art_object.h"

namespace {

constexpr bool isClean(const TileRect& t) {
  return t.left == 0 && t.top == 0 && t.right == 0 && t.bottom == 0;
}
constexpr bool isWhole(const TileRect& t) {
  return t.left == 0 && t.top == 0 && t.right == DirtyGrid::kTileSize &&
         t.bottom == DirtyGrid::kTileSize;
}

// The bits of rows [top, bottom) of a tile.
constexpr std::uint32_t rowsBetween(int top, int bottom) {
  if (bottom <= top) return 0;
  const std::uint32_t below = bottom >= 32 ? ~0u : (1u << bottom) - 1;
  return below & ~((1u << top) - 1);
}

std::uint8_t clampByte(std::int64_t v, int lo, int hi) {
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, lo, hi));
}

// Float to int, truncating toward zero; values far outside any screen are
// pinned first so that the conversion is always defined.
int truncateToInt(float v) {
  constexpr float kLimit = 1.0e9f;
  if (!(v > -kLimit)) v = -kLimit;  // also catches NaN
  if (v > kLimit) v = kLimit;
  return static_cast<int>(v);
}

}  // namespace

DirtyGrid::DirtyGrid() : artCache(new ObjectList) {
  std::memset(buffers, 0, sizeof buffers);
  std::memset(rowMasks_, 0, sizeof rowMasks_);
}

DirtyGrid::~DirtyGrid() {
  delete artCache;
}

void DirtyGrid::markRect(int left, int top, int right, int bottom) {
  restoreKnown_ = false;
  const int r0 = top / kTileSize, r1 = bottom / kTileSize;
  const int c0 = left / kTileSize, c1 = right / kTileSize;
  // Tiles outside the grid are dropped, so the loops only visit the grid.
  const int rowFirst = std::max(r0, 0), rowLast = std::min(r1, kRows - 1);
  const int colFirst = std::max(c0, 0), colLast = std::min(c1, kColumns - 1);
  TileRect* buffer = buffers[currentBuffer];
  for (int r = rowFirst; r <= rowLast; ++r) {
    for (int c = colFirst; c <= colLast; ++c) {
      // 64-bit offsets: marks near the int limits must not overflow.
      const std::int64_t lx = std::int64_t{left} - kTileSize * c;
      const std::int64_t rx = std::int64_t{right} - kTileSize * c;
      const std::int64_t ty = std::int64_t{top} - kTileSize * r;
      const std::int64_t by = std::int64_t{bottom} - kTileSize * r;
      TileRect& t = buffer[r * kColumns + c];
      // The rows this mark covers, as a clean tile's box takes them below.
      rowMasks_[currentBuffer][r * kColumns + c] |=
          rowsBetween(clampByte(ty, 0, kTileSize - 1), clampByte(by, 1, kTileSize));
      if (isClean(t)) {
        t.left = clampByte(lx, 0, kTileSize - 1);
        t.top = clampByte(ty, 0, kTileSize - 1);
        t.right = clampByte(rx, 1, kTileSize);
        t.bottom = clampByte(by, 1, kTileSize);
      } else if (!isWhole(t)) {
        t.left = static_cast<std::uint8_t>(
            std::min<std::int64_t>(t.left, std::max<std::int64_t>(lx, 0)));
        t.top =
            static_cast<std::uint8_t>(std::min<std::int64_t>(t.top, std::max<std::int64_t>(ty, 0)));
        t.right = static_cast<std::uint8_t>(
            std::max<std::int64_t>(t.right, std::min<std::int64_t>(rx, kTileSize)));
        t.bottom = static_cast<std::uint8_t>(
            std::max<std::int64_t>(t.bottom, std::min<std::int64_t>(by, kTileSize)));
      }
    }
  }
}

void DirtyGrid::markLine(int x1, int y1, int x2, int y2) {
  const float fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);
  const float dx = static_cast<float>(x2) - fx1;
  const float dy = static_cast<float>(y2) - fy1;
  const float length = std::fabs(dx) > std::fabs(dy) ? std::fabs(dx) : std::fabs(dy);
  auto markBox = [this](float px, float py) {
    markRect(truncateToInt(px - 13.0f), truncateToInt(py - 13.0f), truncateToInt(px + 13.0f),
             truncateToInt(py + 13.0f));
  };
  if (length == 0.0f) {
    markBox(fx1, fy1);
    return;
  }
  // An integer step count: a float counter would stop growing on very long lines.
  for (std::int64_t t = 0; static_cast<float>(t) <= length; t += 10) {
    const float f = static_cast<float>(t) / length;
    markBox(fx1 + dx * f, fy1 + dy * f);
  }
}

void DirtyGrid::rotate() {
  auto back = [](int role) { return role == 0 ? 2 : role - 1; };
  currentBuffer = back(currentBuffer);
  previousBuffer = back(previousBuffer);
  outputBuffer = back(outputBuffer);
  std::memset(buffers[currentBuffer], 0, sizeof buffers[currentBuffer]);
  std::memset(rowMasks_[currentBuffer], 0, sizeof rowMasks_[currentBuffer]);
  restoreKnown_ = false;
}

void DirtyGrid::merge() {
  const TileRect* cur = buffers[currentBuffer];
  const TileRect* prev = buffers[previousBuffer];
  TileRect* out = buffers[outputBuffer];
  for (int i = 0; i < kTiles; ++i) {
    const TileRect& c = cur[i];
    const TileRect& p = prev[i];
    if (isClean(c)) {
      out[i] = p;
    } else if (isClean(p)) {
      out[i] = c;
    } else if (isWhole(c) || isWhole(p)) {
      out[i] = TileRect{0, 0, kTileSize, kTileSize};
    } else {
      out[i] = TileRect{std::min(c.left, p.left), std::min(c.top, p.top),
                        std::max(c.right, p.right), std::max(c.bottom, p.bottom)};
    }
  }
}

const HalfOpenRect* DirtyGrid::firstRect(int buffer, const HalfOpenRect* within) {
  if (within) {
    cursors[buffer] =
        std::max(0, within->top / kTileSize) * kColumns + std::max(0, within->left / kTileSize);
  } else {
    cursors[buffer] = 0;
  }
  return nextRect(buffer, within);
}

const HalfOpenRect* DirtyGrid::nextRect(int buffer, const HalfOpenRect* within) {
  int& cursor = cursors[buffer];
  const TileRect* tiles = buffers[buffer];
  bool inProgress = false;
  int end = kTiles - 1;
  if (within) {
    end = std::min((within->bottom + 1) / kTileSize, kRows - 1) * kColumns +
          std::min((within->right + 1) / kTileSize, kColumns - 1);
  }
  for (;;) {
    if (cursor > end || cursor >= kTiles) return inProgress ? &enumerated_ : nullptr;
    const int x = (cursor % kColumns) * kTileSize;
    const int y = (cursor / kColumns) * kTileSize;
    const TileRect& t = tiles[cursor];
    if (isClean(t)) {
      if (inProgress) return &enumerated_;
      ++cursor;
    } else if (isWhole(t)) {
      if (!inProgress) {
        enumerated_ = HalfOpenRect{x, y, x + kTileSize, y + kTileSize};
        inProgress = true;
      } else if (enumerated_.top == y) {
        enumerated_.right += kTileSize;
      } else {
        return &enumerated_;
      }
      ++cursor;
    } else {
      if (inProgress) return &enumerated_;
      ++cursor;
      enumerated_ = HalfOpenRect{x + t.left, y + t.top, x + t.right, y + t.bottom};
      return &enumerated_;
    }
  }
}

// Worked out once a frame (the background and the title both ask). Each run
// of marked rows of a tile's box is one rectangle as wide as the box; one
// that reaches the tile's right edge takes in the next tile's rectangle of
// the same rows starting at its left edge, so a band of whole tiles is one
// rectangle, as the window's copies are. The rows are taken only inside the
// box: whatever else wrote the tile buffers, the restore never reaches past
// what the box says.
const std::vector<HalfOpenRect>& DirtyGrid::restoreRects(const HalfOpenRect* within) {
  if (!restoreKnown_) {
    findRestoreRects();
    restoreKnown_ = true;
  }
  if (!within) return restoreAll_;
  restore_.clear();
  for (const HalfOpenRect& r : restoreAll_) {
    const HalfOpenRect part = intersect(r, *within);
    if (!isEmpty(part)) restore_.push_back(part);
  }
  return restore_;
}

void DirtyGrid::findRestoreRects() {
  restoreAll_.clear();
  const TileRect* tiles = buffers[previousBuffer];
  for (int band = 0; band < kRows; ++band) {
    const int y0 = band * kTileSize;
    edge_.clear();  // restoreAll_ indices of the rectangles ending at x0, top to bottom
    for (int c = 0; c < kColumns; ++c) {
      const int tile = band * kColumns + c;
      const TileRect& t = tiles[tile];
      const int x0 = c * kTileSize;
      nextEdge_.clear();
      std::size_t e = 0;
      std::uint32_t rows = rowMasks_[previousBuffer][tile] & rowsBetween(t.top, t.bottom);
      while (rows != 0) {
        const int y = std::countr_zero(rows);
        const std::uint32_t from = rows | ((1u << y) - 1);  // the rows above as if marked
        const int end = from == ~0u ? kTileSize : std::countr_one(from);
        rows &= ~rowsBetween(y, end);
        if (t.left >= t.right) continue;
        const HalfOpenRect r{x0 + t.left, y0 + y, x0 + t.right, y0 + end};
        while (e < edge_.size() && restoreAll_[edge_[e]].top < r.top) ++e;
        std::size_t at = restoreAll_.size();
        if (t.left == 0 && e < edge_.size() && restoreAll_[edge_[e]].top == r.top &&
            restoreAll_[edge_[e]].bottom == r.bottom) {
          at = edge_[e];
          restoreAll_[at].right = r.right;
        } else {
          restoreAll_.push_back(r);
        }
        if (t.right == kTileSize) nextEdge_.push_back(at);
      }
      edge_.swap(nextEdge_);
    }
  }
}

void DirtyGrid::drawText(Canvas& canvas, const Font& font, std::string_view text,
                         const HalfOpenRect& rect, Colour colour, unsigned format) {
  canvas.drawText(font, text, rect, colour, format);
  markRect(rect.left, rect.top, rect.right, rect.bottom);
}

void DirtyGrid::resetClip() {
  clipRect = HalfOpenRect{0, 0, kScreenWidth, kScreenHeight};
}
