// Distances, bearings and colour conversion shared by the game objects.
// Angles are radians, 0 pointing up (towards smaller y), growing clockwise.
#pragma once

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

float distance(float x1, float y1, float x2, float y2);
// maxTurn <= 0: the absolute bearing from (x1, y1) to (x2, y2), expressed within
// pi of current. maxTurn > 0: the signed turn towards it, limited to +-maxTurn.
float angleToward(float x1, float y1, float x2, float y2, float current, float maxTurn);
void hsvToRgb(float hueDegrees, float s, float v, float& r, float& g, float& b);
