// The software canvas's line, drawn apart from the GDI code: the canvas's
// Windows-style names and <windows.h>'s macros cannot meet in one file.
#pragma once

#include <cstdint>

// Draws (x0, y0) -> (x1, y1) in ink on a cleared size x size canvas and
// copies its XRGB pixels, row by row, to out.
void drawCanvasLine(std::uint32_t* out, int size, int x0, int y0, int x1, int y1,
                    std::uint32_t ink);
