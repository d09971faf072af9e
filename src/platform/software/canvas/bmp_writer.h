// The one .bmp writer: the runner's screenshots and the generated art.
// Standard library only, so that the art generator can build it on its own.
#pragma once

#include <cstdint>
#include <string>

// Writes pixels (0x00RRGGBB, rows top-down) as an uncompressed 24-bit
// bottom-up .bmp; false on any I/O error.
bool writeBmp24(const std::string& path, const std::uint32_t* xrgb, int width, int height);
