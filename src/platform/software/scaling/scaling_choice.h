// Which scaling a window uses (view_transform.h). Until the player picks one
// with the switch key, the space decides: whole scaling wherever it leaves
// little of the window unused (a window at its own scale always), sharp
// scaling elsewhere (full screen, or a window the player resized). The pick
// is kept with the window's other settings as "Scaling" = "whole" or "sharp".
#pragma once

#include <functional>

#include "platform/software/scaling/view_transform.h"

enum class ScalingChoice { Auto, Whole, Sharp };

// Whole scaling counts as filling the window when its picture is at least
// this share (in percent) of the height of the sharp picture.
constexpr int kWholeEnoughPercent = 90;

// The mode for a window of windowWidth x windowHeight showing areaWidth x
// areaHeight game pixels.
ScalingMode scalingModeFor(ScalingChoice choice, int windowWidth, int windowHeight, int areaWidth,
                           int areaHeight);

// What the switch key picks when the window shows `shown`: the other one.
ScalingChoice switchedScaling(ScalingMode shown);

constexpr const char* kScalingValueName = "Scaling";
// "whole", "sharp", or nothing for Auto (an unknown text reads as Auto).
const char* scalingChoiceText(ScalingChoice choice);
ScalingChoice scalingChoiceFromText(const char* text);
