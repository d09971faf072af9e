// The software canvas's lines against GDI's own: every line from a point to
// each point within `reach` pixels of it (in both axes) drawn with MoveToEx
// and LineTo into a memory device context, and with the software canvas, and
// compared pixel for pixel. Prints each line that differs and how many did;
// exit status 1 when any did.
//
//   kembrik_gdi_lines.exe [REACH]   (default 12)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <vector>

#include "canvas_line.h"

namespace {

constexpr int kSize = 64;
constexpr int kCentre = kSize / 2;
constexpr std::uint32_t kInk = 0x00FFFFFF;

// A 32-bit top-down DIB section selected into a memory DC: its pixels are
// XRGB8888 rows as the software canvas keeps them.
struct GdiSurface {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ oldBitmap = nullptr;
  HPEN pen = nullptr;
  HGDIOBJ oldPen = nullptr;
  std::uint32_t* pixels = nullptr;

  bool create() {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kSize;
    info.bmiHeader.biHeight = -kSize;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dc || !bitmap || !bits) return false;
    pixels = static_cast<std::uint32_t*>(bits);
    oldBitmap = SelectObject(dc, bitmap);
    pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    oldPen = SelectObject(dc, pen);
    return pen != nullptr;
  }
  ~GdiSurface() {
    if (oldPen) SelectObject(dc, oldPen);
    if (pen) DeleteObject(pen);
    if (oldBitmap) SelectObject(dc, oldBitmap);
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
  }
};

void printLine(const char* who, const std::uint32_t* pixels) {
  std::printf("  %s:", who);
  for (int i = 0; i < kSize * kSize; ++i) {
    if (pixels[i] & 0x00FFFFFF) std::printf(" (%d,%d)", i % kSize - kCentre, i / kSize - kCentre);
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const int reach = argc > 1 ? std::atoi(argv[1]) : 12;
  if (reach < 1 || reach >= kCentre) {
    std::fprintf(stderr, "kembrik_gdi_lines: REACH must be 1 .. %d\n", kCentre - 1);
    return 2;
  }
  GdiSurface gdi;
  if (!gdi.create()) {
    std::fprintf(stderr, "kembrik_gdi_lines: cannot make a GDI surface\n");
    return 2;
  }
  std::vector<std::uint32_t> canvas(kSize * kSize);
  int lines = 0, differing = 0;
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      if (dx == 0 && dy == 0) continue;
      ++lines;
      std::memset(gdi.pixels, 0, sizeof(std::uint32_t) * kSize * kSize);
      MoveToEx(gdi.dc, kCentre, kCentre, nullptr);
      LineTo(gdi.dc, kCentre + dx, kCentre + dy);
      GdiFlush();

      drawCanvasLine(canvas.data(), kSize, kCentre, kCentre, kCentre + dx, kCentre + dy, kInk);

      bool same = true;
      for (int i = 0; i < kSize * kSize && same; ++i) {
        same = (gdi.pixels[i] & 0x00FFFFFF) == (canvas[i] & 0x00FFFFFF);
      }
      if (!same) {
        ++differing;
        std::printf("line (0,0) -> (%d,%d) differs\n", dx, dy);
        printLine("GDI     ", gdi.pixels);
        printLine("software", canvas.data());
      }
    }
  }
  std::printf("%d of %d lines within %d pixels differ from GDI\n", differing, lines, reach);
  return differing ? 1 : 0;
}
