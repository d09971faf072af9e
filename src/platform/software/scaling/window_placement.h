// The window as the player left it: its scale, whether it was full screen,
// and where it stood, kept in the settings file beside the sound setting (in
// a section of its own) and restored at the next start where the screen still
// has room for it.
#pragma once

#include <functional>
#include <vector>

#include "platform/software/scaling/scaling_choice.h"
#include "platform/win_types.h"

struct WindowPlacement {
  int scale = 0;  // 0: none remembered
  bool fullscreen = false;
  bool placed = false;  // x, y remembered
  int x = 0;
  int y = 0;

  bool operator==(const WindowPlacement&) const = default;
};

// The settings store, one value of the window's section at a time.
using ReadSetting = std::function<bool(const char* valueName, char* buffer)>;
using WriteSetting = std::function<bool(const char* valueName, const char* text)>;

constexpr const char* kWindowSettingsKey = "Window";

// What the settings say; a value that is missing or damaged (not a whole
// number, out of range) is left out, and the others still count.
WindowPlacement readWindowPlacement(const ReadSetting& read);
void writeWindowPlacement(const WindowPlacement& placement, const WriteSetting& write);

// The scaling the player last picked with the switch key, kept in the same
// section as kScalingValueName; Auto when none was, or the text is unknown.
ScalingChoice readScalingChoice(const ReadSetting& read);
void writeScalingChoice(ScalingChoice choice, const WriteSetting& write);

// Where the window opens: a remembered scale if the picture (areaWidth x
// areaHeight at that scale) still fits in the screen's usable area, else
// `fallbackScale`; the remembered place if the window there lies wholly on
// one of the usable areas, else `fallback`. Fullscreen is kept as it was.
struct StartPlacement {
  int scale = 1;
  int x = 0;
  int y = 0;
  bool fullscreen = false;
};
StartPlacement startPlacement(const WindowPlacement& saved, const std::vector<HalfOpenRect>& usable,
                              int areaWidth, int areaHeight, int fallbackScale, int fallbackX,
                              int fallbackY);
