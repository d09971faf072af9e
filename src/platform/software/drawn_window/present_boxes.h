// Boxes to present, joined where that is cheaper: a backend whose every
// present has a fixed cost (the page's putImageData of one rectangle) shows
// two boxes as their bounding box when the pixels that adds cost less than the
// second present. What the window shows is the same either way, as long as
// the presented picture holds what the window is to show everywhere.
#pragma once

#include <vector>

#include "platform/win_types.h"

// The boxes (empty ones left out) joined into bounding boxes wherever a box
// adds at most `presentCost` pixels to the box it joins; every pixel of the
// input lies in one of the output boxes.
std::vector<HalfOpenRect> joinPresentBoxes(const std::vector<HalfOpenRect>& boxes,
                                           long presentCost);
