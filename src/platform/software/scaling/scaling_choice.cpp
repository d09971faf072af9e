/*
 * Turns a stored choice into the mode to draw with, and converts choices to and from their
 * settings text.
 */
#include "platform/software/scaling/scaling_choice.h"

#include <cstring>

ScalingMode scalingModeFor(ScalingChoice choice, int windowWidth, int windowHeight, int areaWidth,
                           int areaHeight) {
  if (choice == ScalingChoice::Whole) return ScalingMode::Whole;
  if (choice == ScalingChoice::Sharp) return ScalingMode::Sharp;
  const ViewTransform whole =
      ViewTransform::fit(ScalingMode::Whole, windowWidth, windowHeight, areaWidth, areaHeight);
  const ViewTransform sharp =
      ViewTransform::fit(ScalingMode::Sharp, windowWidth, windowHeight, areaWidth, areaHeight);
  // Multiplied out to stay in integers: against a sharp height of 1080, a whole height of 972 is
  // enough (97200 >= 97200), 960 is not.
  const bool enough = whole.height * 100 >= sharp.height * kWholeEnoughPercent;
  return enough ? ScalingMode::Whole : ScalingMode::Sharp;
}

ScalingChoice switchedScaling(ScalingMode shown) {
  // Never gives Auto, so after a switch scalingModeFor no longer looks at the window's size.
  return shown == ScalingMode::Whole ? ScalingChoice::Sharp : ScalingChoice::Whole;
}

const char* scalingChoiceText(ScalingChoice choice) {
  switch (choice) {
    case ScalingChoice::Whole:
      return "whole";
    case ScalingChoice::Sharp:
      return "sharp";
    default:
      return "";
  }
}

ScalingChoice scalingChoiceFromText(const char* text) {
  // The match is exact and case-sensitive, and text must not be null.
  if (std::strcmp(text, "whole") == 0) return ScalingChoice::Whole;
  if (std::strcmp(text, "sharp") == 0) return ScalingChoice::Sharp;
  return ScalingChoice::Auto;
}
