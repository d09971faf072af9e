// Bytes as lowercase hexadecimal digits, two a byte (ids, nonces, signatures).
#pragma once

#include <cstddef>
#include <string>

std::string lowerHex(const unsigned char* data, std::size_t size);
// True when text is exactly length lowercase hexadecimal digits.
bool isLowerHex(const std::string& text, std::size_t length);
