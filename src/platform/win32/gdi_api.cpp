/*
 * Wraps GDI drawing and object lifetime behind opaque handles. Drawing starts from a surface, a
 * memory context with a DIB section selected into it, whose pixels can be written by GDI and read
 * directly through a pointer. A sprite builds on a surface: its colour pixels are drawn in first,
 * then a one-bit mask is derived from them, and drawing combines the two. The two make functions
 * with an out parameter leave it empty on failure, and the matching free functions accept an empty
 * one. State changed on a destination context for one draw is put back afterwards.
 */
#include "platform/win32/gdi_api.h"

#include <windows.h>

namespace gdi {

namespace {

HDC dcOf(Handle h) {
  return static_cast<HDC>(h);
}

// At 32 bits a pixel fills exactly four bytes, so rows carry no padding and pixel (x, y) lies at
// index y * width + x.
BITMAPINFO topDownInfo(int width, int height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows top-down, as the canvas keeps them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

}  // namespace

// Resets out before anything can fail, so a false return leaves nothing to free.
bool makeSurface(Handle referenceDc, int width, int height, Surface& out) {
  out = Surface{};
  HDC dc = CreateCompatibleDC(dcOf(referenceDc));
  if (!dc) return false;
  BITMAPINFO info = topDownInfo(width, height);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) {
    DeleteDC(dc);
    return false;
  }
  out.dc = dc;
  out.bitmap = bitmap;
  // SelectObject returns the bitmap the new context started with; freeSurface needs it to detach
  // ours.
  out.displaced = SelectObject(dc, bitmap);
  out.pixels = static_cast<std::uint32_t*>(bits);
  return true;
}

// The order matters: GDI will not delete a bitmap that is still selected into a context, so the
// old one goes back first, then the context goes, then our bitmap. Clearing the struct makes a
// second call do nothing.
void freeSurface(Surface& surface) {
  if (surface.dc) {
    SelectObject(dcOf(surface.dc), static_cast<HGDIOBJ>(surface.displaced));
    DeleteDC(dcOf(surface.dc));
  }
  if (surface.bitmap) DeleteObject(static_cast<HGDIOBJ>(surface.bitmap));
  surface = Surface{};
}

// The caller owns the pen and must deselect it before handing it to deleteObject.
Handle makePen(std::uint32_t colour) {
  return CreatePen(PS_SOLID, 1, static_cast<COLORREF>(colour));
}

// A stock object belongs to the system, so it needs no deleteObject.
Handle nullPen() {
  return GetStockObject(NULL_PEN);
}

Handle makeFont(const char* face, int height) {
  // A positive height is matched against the cell height; a negative one would ask for the
  // character height instead.
  return CreateFontA(height, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH,
                     face);
}

void deleteObject(Handle object) {
  if (object) DeleteObject(static_cast<HGDIOBJ>(object));
}

// Returns the object that was selected before, which the caller keeps to put back later.
Handle selectObject(Handle dc, Handle object) {
  return SelectObject(dcOf(dc), static_cast<HGDIOBJ>(object));
}

void moveTo(Handle dc, int x, int y) {
  MoveToEx(dcOf(dc), x, y, nullptr);
}

// LineTo stops short of the end point: from (0, 0) to (5, 0) it paints x = 0 to 4.
void lineTo(Handle dc, int x, int y) {
  LineTo(dcOf(dc), x, y);
}

void drawText(Handle dc, Handle font, std::string_view text, int left, int top, int right,
              int bottom, std::uint32_t colour, Align align) {
  HDC d = dcOf(dc);
  RECT rect = {left, top, right, bottom};
  // DT_NOPREFIX keeps an ampersand as a character instead of underlining the one after it.
  UINT format = DT_TOP | DT_NOPREFIX;
  if (align == Align::centre) format |= DT_CENTER;
  if (align == Align::right) format |= DT_RIGHT;
  HGDIOBJ oldFont = SelectObject(d, static_cast<HGDIOBJ>(font));
  const int oldMode = SetBkMode(d, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(d, static_cast<COLORREF>(colour));
  // The length is passed because a string_view need not end in a null.
  DrawTextA(d, text.data(), static_cast<int>(text.size()), &rect, format);
  SetTextColor(d, oldColour);
  SetBkMode(d, oldMode);
  SelectObject(d, oldFont);
}

void clipTo(Handle dc, int left, int top, int right, int bottom) {
  HRGN region = CreateRectRgn(left, top, right, bottom);
  SelectClipRgn(dcOf(dc), region);  // the context keeps a copy
  DeleteObject(region);
}

void unclip(Handle dc) {
  SelectClipRgn(dcOf(dc), nullptr);
}

void drawPixels(Handle dc, const Pixels& image, int destX, int destY, int destW, int destH,
                int srcX, int srcY, int srcW, int srcH) {
  HDC d = dcOf(dc);
  BITMAPINFO info = topDownInfo(image.width, image.height);
  // COLORONCOLOR drops surplus rows and columns when shrinking rather than merging their colours.
  // Below, an image 100 rows high with srcY 10 and srcH 20 gives 100 - 10 - 20 = 70 as the source
  // row.
  const int oldMode = SetStretchBltMode(d, COLORONCOLOR);
  // A top-down DIB's source rectangle is still counted from its bottom row.
  const int fromBottom = image.height - srcY - srcH;
  StretchDIBits(d, destX, destY, destW, destH, srcX, fromBottom, srcW, srcH, image.data, &info,
                DIB_RGB_COLORS, SRCCOPY);
  SetStretchBltMode(d, oldMode);
}

bool makeSprite(Handle referenceDc, const Pixels& image, Sprite& out) {
  out = Sprite{};
  if (!makeSurface(referenceDc, image.width, image.height, out.colour)) return false;
  drawPixels(out.colour.dc, image, 0, 0, image.width, image.height, 0, 0, image.width,
             image.height);
  HDC mask = CreateCompatibleDC(dcOf(referenceDc));
  HBITMAP maskBitmap = CreateBitmap(image.width, image.height, 1, 1, nullptr);
  // Either half may have failed alone, so each is released only if it exists, along with the
  // colour surface already made.
  if (!mask || !maskBitmap) {
    if (mask) DeleteDC(mask);
    if (maskBitmap) DeleteObject(maskBitmap);
    freeSurface(out.colour);
    return false;
  }
  out.maskDc = mask;
  out.maskBitmap = maskBitmap;
  out.displacedMask = SelectObject(mask, maskBitmap);
  // Copying colour to one bit: pixels of the background colour become 1
  // (white), all others 0, so the mask is white exactly where the sprite is black.
  SetBkColor(dcOf(out.colour.dc), RGB(0, 0, 0));
  BitBlt(mask, 0, 0, image.width, image.height, dcOf(out.colour.dc), 0, 0, SRCCOPY);
  return true;
}

// Same order as freeSurface: detach the mask bitmap, delete its context, then the bitmap.
void freeSprite(Sprite& sprite) {
  if (sprite.maskDc) {
    SelectObject(dcOf(sprite.maskDc), static_cast<HGDIOBJ>(sprite.displacedMask));
    DeleteDC(dcOf(sprite.maskDc));
  }
  if (sprite.maskBitmap) DeleteObject(static_cast<HGDIOBJ>(sprite.maskBitmap));
  freeSurface(sprite.colour);
  sprite = Sprite{};
}

// XOR, AND, XOR. Where the sprite is black the mask is white, so the destination passes through
// all three steps unchanged. Elsewhere the mask is black: destination 0x112233 and sprite 0x445566
// give 0x557755, then 0, then 0x445566. The text and background colours must be black and white
// for this, whatever the caller had set.
void drawSprite(Handle dc, const Sprite& sprite, int x, int y, int width, int height) {
  HDC d = dcOf(dc);
  // Mask bits read as the destination's background (1) and text (0) colours.
  const COLORREF oldBack = SetBkColor(d, RGB(255, 255, 255));
  const COLORREF oldText = SetTextColor(d, RGB(0, 0, 0));
  HDC colour = dcOf(sprite.colour.dc);
  BitBlt(d, x, y, width, height, colour, 0, 0, SRCINVERT);
  BitBlt(d, x, y, width, height, dcOf(sprite.maskDc), 0, 0, SRCAND);
  BitBlt(d, x, y, width, height, colour, 0, 0, SRCINVERT);
  SetTextColor(d, oldText);
  SetBkColor(d, oldBack);
}

void copy(Handle destDc, Handle srcDc, int left, int top, int width, int height) {
  copyFrom(destDc, left, top, width, height, srcDc, left, top);
}

void copyFrom(Handle destDc, int left, int top, int width, int height, Handle srcDc, int srcX,
              int srcY) {
  BitBlt(dcOf(destDc), left, top, width, height, dcOf(srcDc), srcX, srcY, SRCCOPY);
}

void fillBlack(Handle dc, int left, int top, int right, int bottom) {
  // An empty or inverted rectangle paints nothing; PatBlt would take a negative extent as reaching
  // the other way.
  if (right > left && bottom > top)
    PatBlt(dcOf(dc), left, top, right - left, bottom - top, BLACKNESS);
}

std::uint32_t pixelAt(Handle dc, int x, int y) {
  const COLORREF c = GetPixel(dcOf(dc), x, y);
  // GetPixel fails for a point outside the clip region, and the caller then sees black.
  return c == CLR_INVALID ? 0 : static_cast<std::uint32_t>(c);
}

void flush() {
  GdiFlush();
}

}  // namespace gdi
