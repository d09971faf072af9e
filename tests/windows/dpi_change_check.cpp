// The window's answer when Windows says its DPI changed (WM_DPICHANGED, sent
// as the window moves to a monitor of another DPI, with the rectangle that
// looks as large there): in a window it takes that rectangle and the picture
// hears the client size it got; in full screen it keeps filling its monitor.
// Needs a display. Prints each failed case; exit status 1 when any failed.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/win32/win32_api.h"

namespace {

constexpr const char* kClass = "KembrikDpiChangeCheck";
constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED
constexpr int kGameW = 288, kGameH = 576;

int failures = 0;

void check(bool ok, const char* what, const RECT& r) {
  if (ok) return;
  ++failures;
  std::printf("failed: %s (window %ld,%ld %ldx%ld)\n", what, r.left, r.top, r.right - r.left,
              r.bottom - r.top);
}

RECT windowRect(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r;
}

void drain() {
  while (win32::pumpMessage()) {
  }
}

}  // namespace

int main() {
  win32::WindowSpec spec;
  spec.title = "DPI change check";
  spec.className = kClass;
  spec.x = 40;
  spec.y = 40;
  spec.clientWidth = spec.minClientWidth = kGameW;
  spec.clientHeight = spec.minClientHeight = kGameH;
  std::string error;
  if (!win32::openWindow(
          spec,
          [](std::uint32_t m, std::uintptr_t w, std::intptr_t l) {
            return win32::defaultProc(m, w, l);
          },
          error)) {
    std::printf("failed: no window: %s\n", error.c_str());
    return 1;
  }
  int heardW = 0, heardH = 0;
  win32::setSizeProc([&](int w, int h) {
    heardW = w;
    heardH = h;
  });
  HWND window = FindWindowA(kClass, nullptr);
  drain();

  // Onto a monitor of twice the DPI: twice the size, somewhere else.
  const RECT before = windowRect(window);
  const RECT proposed = {100, 60, 100 + 2 * (before.right - before.left),
                         60 + 2 * (before.bottom - before.top)};
  SendMessageA(window, kDpiChanged, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&proposed));
  drain();
  RECT now = windowRect(window);
  check(EqualRect(&now, &proposed), "in a window it takes the rectangle proposed", now);
  int clientW = 0, clientH = 0;
  win32::clientSize(clientW, clientH);
  check(heardW == clientW && heardH == clientH && clientW > 2 * kGameW - 40,
        "the picture hears the client size the window got", now);

  // In full screen a proposal is not taken: the window still fills its monitor.
  win32::setFullscreen(true);
  drain();
  const RECT full = windowRect(window);
  const RECT small = {10, 10, 10 + kGameW, 10 + kGameH};
  SendMessageA(window, kDpiChanged, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&small));
  drain();
  now = windowRect(window);
  check(EqualRect(&now, &full) && !EqualRect(&now, &small),
        "in full screen it keeps filling its monitor", now);

  win32::destroyWindow();
  std::printf("%d failed\n", failures);
  return failures ? 1 : 0;
}
