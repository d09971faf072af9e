/*
 * Draws one line on a temporary software canvas and hands the caller only plain pixels.
 */
#include "canvas_line.h"

#include <algorithm>

#include "platform/software/canvas/software_canvas.h"

void drawCanvasLine(std::uint32_t* out, int size, int x0, int y0, int x1, int y1,
                    std::uint32_t ink) {
  const Pen pen(colourOfPixel(ink));
  SoftwareCanvas canvas(size, size);
  canvas.selectPen(&pen);
  canvas.moveTo(x0, y0);
  canvas.lineTo(x1, y1);
  // out needs room for size * size pixels: 16 wide means 256.
  std::copy(canvas.pixels(), canvas.pixels() + size * size, out);
}
