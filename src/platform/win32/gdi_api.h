// The GDI calls the canvas makes, over plain types: the canvas speaks the
// game's vocabulary (whose message and key names <windows.h> defines as
// macros), so only gdi_api.cpp sees the system header and this file stands
// between them. Handles are the system's, carried as opaque pointers; colours
// are 0x00BBGGRR as GDI's own.
#pragma once

#include <cstdint>
#include <string_view>

namespace gdi {

using Handle = void*;

// A 32-bit top-down DIB section selected into a memory device context made
// compatible with referenceDc (null: the screen); pixels are XRGB8888 rows.
struct Surface {
  Handle dc = nullptr;
  Handle bitmap = nullptr;
  Handle displaced = nullptr;  // the bitmap the new context held, put back before deletion
  std::uint32_t* pixels = nullptr;
};
bool makeSurface(Handle referenceDc, int width, int height, Surface& out);
void freeSurface(Surface& surface);

Handle makePen(std::uint32_t colour);
Handle nullPen();
// The face at a cell height in pixels, antialiased, as the game's fonts are made.
Handle makeFont(const char* face, int height);
void deleteObject(Handle object);
Handle selectObject(Handle dc, Handle object);

void moveTo(Handle dc, int x, int y);
void lineTo(Handle dc, int x, int y);

enum class Align { left, centre, right };
// Transparent background, lines broken at '\n', clipped to the rectangle.
void drawText(Handle dc, Handle font, std::string_view text, int left, int top, int right,
              int bottom, std::uint32_t colour, Align align);

// One clip rectangle, or none.
void clipTo(Handle dc, int left, int top, int right, int bottom);
void unclip(Handle dc);

// XRGB8888 top-down pixels of an image, as the canvas is given them.
struct Pixels {
  const std::uint32_t* data = nullptr;
  int width = 0;
  int height = 0;
};
// Opaque: the same size copies directly, another size (or a negative source
// width, which mirrors) stretches colour on colour.
void drawPixels(Handle dc, const Pixels& image, int destX, int destY, int destW, int destH,
                int srcX, int srcY, int srcW, int srcH);

// Black-keyed drawing through a colour sprite and a one-bit mask made once
// per image: three blits, so that exactly black leaves the destination alone.
struct Sprite {
  Surface colour;
  Handle maskDc = nullptr;
  Handle maskBitmap = nullptr;
  Handle displacedMask = nullptr;
};
bool makeSprite(Handle referenceDc, const Pixels& image, Sprite& out);
void freeSprite(Sprite& sprite);
void drawSprite(Handle dc, const Sprite& sprite, int x, int y, int width, int height);

void copy(Handle destDc, Handle srcDc, int left, int top, int width, int height);
// The same rectangle from srcDc at (srcX, srcY).
void copyFrom(Handle destDc, int left, int top, int width, int height, Handle srcDc, int srcX,
              int srcY);
void fillBlack(Handle dc, int left, int top, int right, int bottom);
std::uint32_t pixelAt(Handle dc, int x, int y);
// Lets queued drawing reach a DIB section's pixels before they are read.
void flush();

}  // namespace gdi
