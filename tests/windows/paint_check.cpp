// The game's window painted again when Windows asks (WM_PAINT) while nothing
// new is drawn, as when a window that covered it goes and nothing kept its
// pixels: the picture as it stands comes back, and the game still hears the
// paint, answering it as the game does (a paint that draws nothing). Needs a
// display. Prints each failed case; exit status 1 when any failed.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win32_services.h"
// After the game's own names for the system's numbers, which its macros
// would otherwise rewrite.
#include <windows.h>

namespace {

constexpr const char* kClass = "KembrikPaintCheck";
constexpr int kGameW = 288, kGameH = 576;
constexpr std::uint32_t kPicture = 0x00C03060;  // 0x00RRGGBB, unlike black or any border

int failures = 0;

void check(bool ok, const char* what) {
  if (ok) return;
  ++failures;
  std::printf("failed: %s\n", what);
}

// The window's middle as it shows now, 0x00RRGGBB.
std::uint32_t middlePixel(HWND window) {
  RECT r = {};
  GetClientRect(window, &r);
  HDC dc = GetDC(window);
  const COLORREF c = GetPixel(dc, r.right / 2, r.bottom / 2);
  ReleaseDC(window, dc);
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

// What a window lying over it leaves behind where nothing keeps its pixels.
void wipe(HWND window) {
  RECT r = {};
  GetClientRect(window, &r);
  HDC dc = GetDC(window);
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(window, dc);
}

}  // namespace

int main() {
  WindowDescription description;
  description.title = "Paint check";
  description.className = kClass;
  description.x = 40;
  description.y = 40;
  description.clientWidth = kGameW;
  description.clientHeight = kGameH;
  Win32Services services(description, WindowResources{});
  services.keepSettingsInMemory();
  int paintsHeard = 0;
  services.setWindowProc([&](const Message& msg) -> LResult {
    if (msg.message != WM_PAINT) return services.defWindowProc(msg);
    ++paintsHeard;
    services.beginPaint();
    services.endPaint();
    return 0;
  });
  std::string error;
  if (!services.openWindow(error)) {
    std::printf("failed: no window: %s\n", error.c_str());
    return 1;
  }
  HWND window = FindWindowA(kClass, nullptr);
  while (services.pumpMessage()) {
  }

  // The game draws its picture once, as a frame does (into its back buffer,
  // then onto the window's picture), and then no more.
  const std::vector<std::uint32_t> pixels(kGameW * kGameH, kPicture);
  const HalfOpenRect whole{0, 0, kGameW, kGameH};
  std::unique_ptr<Canvas> back = services.createCanvas(kGameW, kGameH);
  back->drawImage(ImageView{pixels.data(), kGameW, kGameH}, whole, whole);
  back->copyRect(services.beginPaint(), whole);
  services.endPaint();
  check(middlePixel(window) == kPicture, "the picture drawn is on the window");

  wipe(window);
  check(middlePixel(window) == 0, "the window's pixels wiped");
  const int heardBefore = paintsHeard;
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  while (services.pumpMessage()) {
  }
  check(middlePixel(window) == kPicture, "a paint puts the picture back");
  check(paintsHeard > heardBefore, "the game hears the paint");

  services.destroyWindow();
  std::printf("%d failed\n", failures);
  return failures ? 1 : 0;
}
