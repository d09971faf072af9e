// A number written with one decimal, as the HUD's accuracy shows it: exact
// halves round away from zero (31.25 reads "31.3", -0.05f's binary value,
// just above -0.05, reads "-0.1"), as the C runtime the game first shipped with
// printed "%3.1f". Formatted here rather than by the platform's printf, whose
// rounding of halves differs between C libraries, so every build prints the
// same.
#pragma once

#include <cstddef>

// Writes value into out (always terminated when size > 0, cut short if it does
// not fit) and returns the length of the whole text, as snprintf does.
int formatTenths(char* out, std::size_t size, float value);
