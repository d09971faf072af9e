// The float functions the game's rules use, computed by the game itself so a
// run gives the same bits on every platform and compiler: C libraries differ in
// the last bit of sin, cos and atan2, and one differing bit changes a whole
// game. Built from IEEE double additions, multiplications and divisions only,
// each result is the float nearest the exact value (correctly rounded).
// Square root, floor and fabs are exact in IEEE arithmetic and stay std::.
#pragma once

namespace portable {

float sin(float x);
float cos(float x);
// The angle of (x, y) from the positive x axis, in -pi .. pi, with the C
// library's signs for zeros and infinities.
float atan2(float y, float x);

}  // namespace portable
