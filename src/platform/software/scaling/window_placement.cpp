/*
 * Turns stored setting texts into checked window values and back, and fits a saved window to the
 * usable screen areas. The store is reached through the callbacks alone, and nothing is kept
 * between calls. Reading checks numbers against fixed ranges only; startPlacement later holds them
 * against the areas its caller passes.
 */
#include "platform/software/scaling/window_placement.h"

#include <charconv>
#include <cstring>
#include <string>

namespace {

constexpr const char* kScale = "Scale";
constexpr const char* kFullscreen = "Fullscreen";
constexpr const char* kX = "X";
constexpr const char* kY = "Y";

// Scales beyond this belong to no screen made yet; positions beyond this
// are damage, not a place.
constexpr int kMaxScale = 64;
constexpr int kMaxCoordinate = 1 << 20;

// A whole number in [lo, hi] and nothing else (no blanks, no trailing text).
bool readInt(const ReadSetting& read, const char* name, int lo, int hi, int& out) {
  char buffer[1024] = {};
  if (!read(name, buffer)) return false;
  const char* end = buffer + std::strlen(buffer);
  int value = 0;
  const auto [rest, error] = std::from_chars(buffer, end, value);
  // from_chars stops at the first character it cannot use, so "3x" leaves rest short of end and is
  // refused, as is an empty text. On failure out is untouched, so callers keep their defaults.
  if (error != std::errc() || rest != end || rest == buffer || value < lo || value > hi)
    return false;
  out = value;
  return true;
}

bool contains(const HalfOpenRect& area, const HalfOpenRect& r) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right &&
         r.bottom <= area.bottom;
}

}  // namespace

WindowPlacement readWindowPlacement(const ReadSetting& read) {
  WindowPlacement p;
  int value = 0;
  if (readInt(read, kScale, 1, kMaxScale, value)) p.scale = value;
  if (readInt(read, kFullscreen, 0, 1, value)) p.fullscreen = value == 1;
  int x = 0, y = 0;
  // X and Y count only as a pair: a good X beside a damaged Y leaves placed false.
  if (readInt(read, kX, -kMaxCoordinate, kMaxCoordinate, x) &&
      readInt(read, kY, -kMaxCoordinate, kMaxCoordinate, y)) {
    p.placed = true;
    p.x = x;
    p.y = y;
  }
  return p;
}

void writeWindowPlacement(const WindowPlacement& placement, const WriteSetting& write) {
  if (placement.scale > 0) write(kScale, std::to_string(placement.scale).c_str());
  write(kFullscreen, placement.fullscreen ? "1" : "0");
  if (placement.placed) {
    write(kX, std::to_string(placement.x).c_str());
    write(kY, std::to_string(placement.y).c_str());
  }
}

ScalingChoice readScalingChoice(const ReadSetting& read) {
  char buffer[1024] = {};
  if (!read(kScalingValueName, buffer)) return ScalingChoice::Auto;
  return scalingChoiceFromText(buffer);
}

void writeScalingChoice(ScalingChoice choice, const WriteSetting& write) {
  write(kScalingValueName, scalingChoiceText(choice));
}

StartPlacement startPlacement(const WindowPlacement& saved, const std::vector<HalfOpenRect>& usable,
                              int areaWidth, int areaHeight, int fallbackScale, int fallbackX,
                              int fallbackY) {
  StartPlacement start{fallbackScale, fallbackX, fallbackY, saved.fullscreen};
  if (saved.scale > 0) {
    for (const HalfOpenRect& area : usable) {
      if (areaWidth * saved.scale <= area.width() && areaHeight * saved.scale <= area.height()) {
        start.scale = saved.scale;
        break;
      }
    }
  }
  if (saved.placed) {
    // Measured at the scale just chosen, so the scale loop must come first. With a 640 x 480
    // picture and one 1920 x 1080 area, saved scale 3 needs 1440 rows and gives way to, say,
    // fallback 2; at x = 700 the right edge is then 1980, past 1920, so the fallback place stands.
    const HalfOpenRect window{saved.x, saved.y, saved.x + areaWidth * start.scale,
                              saved.y + areaHeight * start.scale};
    for (const HalfOpenRect& area : usable) {
      if (contains(area, window)) {
        start.x = saved.x;
        start.y = saved.y;
        break;
      }
    }
  }
  return start;
}
