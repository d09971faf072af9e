#include "engine/geometry.h"

#include <cmath>

#include "engine/portable_math.h"

float distance(float x1, float y1, float x2, float y2) {
  const float dx = x1 - x2;
  const float dy = y1 - y2;
  return std::sqrt(dx * dx + dy * dy);
}

float angleToward(float x1, float y1, float x2, float y2, float current, float maxTurn) {
  // atan2 with x and y swapped and y negated: 0 is up, clockwise positive.
  float a = portable::atan2(x2 - x1, y1 - y2);
  if (current >= 0) {
    while (a < 0) a += kTwoPi;
  } else {
    while (a >= 0) a -= kTwoPi;
  }
  while (current - a > kTwoPi) a += kTwoPi;
  while (a - current > kTwoPi) a -= kTwoPi;
  float d = a - current;
  if (d > kPi) {
    a -= kTwoPi;
    d = a - current;
  }
  if (d < -kPi) {
    a += kTwoPi;
    d = a - current;
  }
  if (maxTurn <= 0) return a;
  if (d > maxTurn) return maxTurn;
  if (d < -maxTurn) return -maxTurn;
  return d;
}

void hsvToRgb(float h, float s, float v, float& r, float& g, float& b) {
  if (s == 0.0f || h == -1.0f) {
    r = g = b = v;
    return;
  }
  const float h6 = h * (1.0f / 60.0f);
  // Hues outside 0 .. 360 leave the outputs as they were; testing h6 first
  // keeps the conversion to int defined for any input.
  if (!(h6 >= 0.0f && h6 < 6.0f)) return;
  const int i = static_cast<int>(std::floor(h6));
  const float f = h6 - static_cast<float>(i);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (i) {
    case 0:
      r = v, g = t, b = p;
      break;
    case 1:
      r = q, g = v, b = p;
      break;
    case 2:
      r = p, g = v, b = t;
      break;
    case 3:
      r = p, g = q, b = v;
      break;
    case 4:
      r = t, g = p, b = v;
      break;
    case 5:
      r = v, g = p, b = q;
      break;
    default:
      break;
  }
}
