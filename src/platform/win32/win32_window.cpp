// The one window: its class and style, the message queue with the
// accelerator table, modal boxes, the menu item text, capture and painting.
#include <windows.h>

#include "platform/win32/win32_api.h"

namespace win32 {

namespace {

// Sizeable and maximisable: the picture is scaled to whatever size it gets.
constexpr DWORD kWindowStyle =
    WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME;
// With no caption or border the client area is the whole window, so filling the monitor gives the
// picture every pixel of it.
constexpr DWORD kFullscreenStyle = WS_VISIBLE | WS_POPUP;
constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED

// One instance serves the window procedure and the functions below. A failed CreateWindowExA puts
// it back to its initial values.
struct WindowState {
  HWND window = nullptr;
  HACCEL accelerators = nullptr;
  MessageProc proc;
  bool quit = false;
  int quitCode = 0;
  // BeginPaint fills this and EndPaint needs the same data, so it is kept between beginPaint and
  // endPaint.
  PAINTSTRUCT paint = {};
  HDC paintDc = nullptr;
  std::function<void(int, int)> sizeProc;
  int minClientWidth = 0, minClientHeight = 0;
  bool fullscreen = false;
  HMENU menu = nullptr;           // taken off the window in full screen
  WINDOWPLACEMENT windowed = {};  // where it stood before full screen
};
WindowState state;

void fillMonitor(HWND window) {
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
  const RECT& m = info.rcMonitor;
  // The monitor's full rectangle is used, not its work area, so the taskbar is covered too. A
  // monitor spanning 1920 to 3840 gives x 1920 and width 1920. SWP_FRAMECHANGED makes a style just
  // set take effect.
  SetWindowPos(window, HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top,
               SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
}

// Cases that return here never reach state.proc. WM_SIZE breaks instead, so both sizeProc and
// state.proc hear it.
LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages sent while CreateWindow runs arrive before it returns the handle.
  if (!state.window) state.window = window;
  switch (message) {
    // The system asks this during CreateWindowExA already, so the minimum must be stored before
    // that call. ptMinTrackSize measures the whole window, hence the conversion from client size.
    case WM_GETMINMAXINFO: {
      int w = 0, h = 0;
      outerSize(state.minClientWidth, state.minClientHeight, w, h);
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{w, h};
      return 0;
    }
    case kDpiChanged:
      // Moved to a monitor of another DPI (or the player changed its
      // scaling): Windows proposes the rectangle that looks as large there,
      // and the picture refits to the client area it gets. Full screen
      // fills its monitor again instead.
      if (state.fullscreen) {
        fillMonitor(window);
      } else {
        const RECT& r = *reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the picture and the black around it are all painted
    case WM_SIZE:
      // The low word is the client width and the high word the height: 0x01E00280 is 640 by 480.
      // Minimising is left out, as it leaves no area to fit a picture to.
      if (state.sizeProc && wParam != SIZE_MINIMIZED)
        state.sizeProc(LOWORD(lParam), HIWORD(lParam));
      break;
    default:
      break;
  }
  if (!state.proc) return DefWindowProcA(window, message, wParam, lParam);
  return state.proc(message, wParam, lParam);
}

struct DialogCall {
  DialogProc proc;
};

// Runs the caller's proc for each dialog message once WM_INITDIALOG has delivered the DialogCall.
// The pointer is kept in the dialog's own DWLP_USER slot, as later messages do not carry it.
INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lParam);
  auto* call = reinterpret_cast<DialogCall*>(GetWindowLongPtrA(dialog, DWLP_USER));
  // Some messages, such as WM_SETFONT, come before WM_INITDIALOG, while the slot is still zero.
  if (!call) return FALSE;
  // The proc closes the dialog by setting this to 0 or more; -1 leaves it open.
  int endWith = -1;
  const std::intptr_t result = call->proc(message, wParam, lParam, endWith);
  if (endWith >= 0) EndDialog(dialog, endWith);
  return result;
}

std::string classNameOf(const WindowSpec& spec, HINSTANCE instance) {
  char name[100] = {};
  // An id of 0 means no string resource. A string that cannot be loaded gives length 0, and
  // spec.className is used instead.
  if (spec.classNameStringId && LoadStringA(instance, spec.classNameStringId, name, sizeof name))
    return name;
  return spec.className;
}

}  // namespace

bool openWindow(const WindowSpec& spec, MessageProc proc, std::string& error) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  const std::string className = classNameOf(spec, instance);
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = windowProcedure;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(spec.largeIconId));
  wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // the standard arrow
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszMenuName = MAKEINTRESOURCEA(spec.menuId);
  wc.lpszClassName = className.c_str();
  wc.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(spec.smallIconId));
  if (!RegisterClassExA(&wc)) {
    error = "cannot register the window class (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  // Creating the window sends messages straight to windowProcedure, so the proc and the minimum
  // size have to be in place first.
  state.proc = std::move(proc);
  state.minClientWidth = spec.minClientWidth;
  state.minClientHeight = spec.minClientHeight;
  RECT outer = {0, 0, spec.clientWidth, spec.clientHeight};
  // The class supplies the menu, so TRUE reserves room for a menu bar; without it the client area
  // would come out too short.
  AdjustWindowRect(&outer, kWindowStyle, TRUE);
  HWND window = CreateWindowExA(0, className.c_str(), spec.title.c_str(), kWindowStyle, spec.x,
                                spec.y, outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                nullptr, instance, nullptr);
  if (!window) {
    state = WindowState{};
    error = "cannot create the window (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  state.window = window;
  ShowWindow(window, SW_SHOWDEFAULT);
  // This sends WM_PAINT directly, so the proc must be able to handle painting before openWindow
  // returns.
  UpdateWindow(window);
  state.accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(spec.acceleratorsId));
  return true;
}

// Returns true when a message was taken and false when the queue was empty. WM_QUIT also returns
// true, so a loop that drains the queue must check quitReceived as well.
bool pumpMessage() {
  MSG msg;
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    state.quit = true;
    state.quitCode = static_cast<int>(msg.wParam);
    return true;
  }
  // A key that matches an accelerator has already been sent on as a command; dispatching it too
  // would have the key handled twice.
  if (!state.accelerators || !TranslateAcceleratorA(msg.hwnd, state.accelerators, &msg)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return true;
}

bool quitReceived() {
  return state.quit;
}

int quitCode() {
  return state.quitCode;
}

// A negative timeout waits without limit. Messages an earlier peek has already seen do not end the
// wait, so pumpMessage should be called until it returns false first.
void waitForMessage(int timeoutMs) {
  MsgWaitForMultipleObjects(0, nullptr, FALSE,
                            timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs), QS_ALLINPUT);
}

// windowProcedure does not fall back to the system once a proc is set, so the proc must pass on
// here whatever it leaves unhandled.
std::intptr_t defaultProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  return DefWindowProcA(state.window, message, wParam, lParam);
}

void destroyWindow() {
  if (state.window) DestroyWindow(state.window);
}

void postQuit(int code) {
  PostQuitMessage(code);
}

void setCapture() {
  if (state.window) SetCapture(state.window);
}

void releaseCapture() {
  ReleaseCapture();
}

void messageBox(const char* text, const char* caption) {
  MessageBoxA(state.window, text, caption, MB_OK);
}

// The call object can live on this stack frame because DialogBoxParamA returns only after the
// dialog has ended.
void showDialog(int id, DialogProc proc) {
  DialogCall call{std::move(proc)};
  DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), state.window, dialogProcedure,
                  reinterpret_cast<LPARAM>(&call));
}

void setMenuItemText(int command, const char* text) {
  // In full screen the menu is off the window but still the window's.
  HMENU menu = state.fullscreen ? state.menu : state.window ? GetMenu(state.window) : nullptr;
  if (!menu) return;
  // The command is given twice: first to find the item, then as the id the changed item keeps.
  ModifyMenuA(menu, static_cast<UINT>(command), MF_BYCOMMAND | MF_STRING,
              static_cast<UINT_PTR>(command), text);
  DrawMenuBar(state.window);
}

Handle windowDc() {
  return GetDC(state.window);
}

void releaseWindowDc(Handle dc) {
  ReleaseDC(state.window, static_cast<HDC>(dc));
}

Handle beginPaint() {
  // The game paints when it has drawn (a frame, the pause notice of a window
  // going inactive), not only for WM_PAINT: the whole client area is its to
  // paint, or BeginPaint would clip what it copies to an empty update region.
  InvalidateRect(state.window, nullptr, FALSE);
  state.paintDc = BeginPaint(state.window, &state.paint);
  return state.paintDc;
}

void endPaint() {
  // Without a context from beginPaint there is nothing to end, so callers may call this on their
  // failure path too.
  if (state.paintDc) EndPaint(state.window, &state.paint);
  state.paintDc = nullptr;
}

ScreenArea workArea() {
  RECT r = {0, 0, 0, 0};
  if (state.window) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(MonitorFromWindow(state.window, MONITOR_DEFAULTTONEAREST), &info))
      r = info.rcWork;
  } else {
    // Before the window exists, the primary monitor's work area is the answer, which lets a start
    // position be worked out first.
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
  }
  return ScreenArea{r.left, r.top, r.right, r.bottom};
}

void outerSize(int clientW, int clientH, int& outerW, int& outerH) {
  RECT outer = {0, 0, clientW, clientH};
  // The rectangle grows outwards from 0, so left and top turn negative: a left of -8 and a right
  // of 648 make 656 for a client width of 640.
  AdjustWindowRect(&outer, kWindowStyle, TRUE);
  outerW = outer.right - outer.left;
  outerH = outer.bottom - outer.top;
}

void clientSize(int& width, int& height) {
  RECT r = {0, 0, 0, 0};
  if (state.window) GetClientRect(state.window, &r);
  width = r.right - r.left;
  height = r.bottom - r.top;
}

void windowPlace(int& x, int& y) {
  RECT r = {0, 0, 0, 0};
  if (state.fullscreen) {
    // The place saved on entering full screen is reported, not the monitor's corner.
    r = state.windowed.rcNormalPosition;
  } else if (state.window) {
    GetWindowRect(state.window, &r);
  }
  x = r.left;
  y = r.top;
}

void setSizeProc(std::function<void(int, int)> proc) {
  state.sizeProc = std::move(proc);
}

void showFullscreenMenu(bool on) {
  if (!state.window || !state.fullscreen) return;
  // SetMenu changes the client area and redraws the frame, so it is skipped when the bar is
  // already as asked.
  if ((GetMenu(state.window) != nullptr) == on) return;
  SetMenu(state.window, on ? state.menu : nullptr);
}

void setFullscreen(bool on) {
  if (!state.window || on == state.fullscreen) return;
  HWND w = state.window;
  if (on) {
    // GetWindowPlacement requires the length to be filled in beforehand.
    state.windowed.length = sizeof state.windowed;
    GetWindowPlacement(w, &state.windowed);
    // Set before the calls below, as they send messages such as WM_SIZE while they run, and the
    // handlers must already see the new mode.
    state.fullscreen = true;
    state.menu = GetMenu(w);
    SetMenu(w, nullptr);
    SetWindowLongPtrA(w, GWL_STYLE, kFullscreenStyle);
    fillMonitor(w);
  } else {
    state.fullscreen = false;
    SetWindowLongPtrA(w, GWL_STYLE, kWindowStyle);
    if (state.menu) SetMenu(w, state.menu);
    // This brings back the old position and size, and the maximised state if it had one. The style
    // and menu go back first, so the window is laid out with its frame.
    SetWindowPlacement(w, &state.windowed);
    SetWindowPos(w, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  }
}

}  // namespace win32
