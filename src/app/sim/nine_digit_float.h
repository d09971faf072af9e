// A float as printf's "%.9g" writes it, from the float's exact binary value in
// integer arithmetic: the browser build's standard library has no floating
// to_chars, and its C library's printf works in a software long double that
// costs the traced page more than the frame it traces.
#pragma once

#include <cstddef>

// Writes the text (at most kNineDigitFloatMax characters, no terminator) to
// out and returns its length. Infinities and NaNs are printf's.
constexpr std::size_t kNineDigitFloatMax = 16;
std::size_t writeNineDigitFloat(float value, char* out);
