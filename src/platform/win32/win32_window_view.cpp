// The window's size, place and picture on Windows, the same rules as on the
// desktop: it opens at the largest whole scale that fits the screen's work
// area with its frame (or as the player left it, where that still fits);
// the player may size or maximise it, and F11 or Alt+Enter make it full
// screen (no frame, no menu); whatever its size the picture is scaled whole
// or sharp as scaling_choice.h picks, F9 switching; the pointer is mapped
// back through the same view. The executable declares itself aware of each
// monitor's DPI, so the system never stretches the window: what is drawn
// here are the screen's own pixels.
#include <algorithm>
#include <string>

#include "platform/win32/win32_api.h"
#include "platform/win32/win32_services.h"

namespace {

// The system's numbers for what the window keeps to itself.
constexpr std::uint32_t kFirstMouseMessage = 0x0200;  // WM_MOUSEMOVE
constexpr std::uint32_t kLastMouseMessage = 0x0209;   // WM_MBUTTONDBLCLK
constexpr int kVkF9 = 0x78;
constexpr int kVkF11 = 0x7A;
constexpr std::uint32_t kEnterMenuLoop = 0x0211;  // WM_ENTERMENULOOP
constexpr std::uint32_t kExitMenuLoop = 0x0212;   // WM_EXITMENULOOP
constexpr LParam kRepeatBit = LParam{1} << 30;
// The pointer this close to the screen's top brings the menu bar; once it is
// shown, the pointer within this many pixels of the top keeps it.
constexpr int kTopEdge = 2;
constexpr int kMenuReach = 48;

constexpr const char* kWindowValuePrefix = "KembrikWindow";

int signedLow(LParam l) {
  return static_cast<std::int16_t>(l & 0xFFFF);
}

int signedHigh(LParam l) {
  return static_cast<std::int16_t>((l >> 16) & 0xFFFF);
}

}  // namespace

bool Win32Services::readWindowSetting(const char* name, char* buffer) {
  const std::string value = std::string(kWindowValuePrefix) + name;
  return readRegistryString(resources_.settingsKey, value.c_str(), buffer);
}

bool Win32Services::writeWindowSetting(const char* name, const char* text) {
  const std::string value = std::string(kWindowValuePrefix) + name;
  return writeRegistryString(resources_.settingsKey, value.c_str(), text);
}

WriteSetting Win32Services::windowSettingWriter() {
  return [this](const char* name, const char* text) { return writeWindowSetting(name, text); };
}

StartPlacement Win32Services::startPlacement(const WindowPlacement& saved) const {
  // The largest scale whose window, frame and menu included, fits the work area.
  const win32::ScreenArea work = win32::workArea();
  const int w = description_.clientWidth, h = description_.clientHeight;
  int scale = 1;
  for (;;) {
    int outerW = 0, outerH = 0;
    win32::outerSize(w * (scale + 1), h * (scale + 1), outerW, outerH);
    if (outerW > work.right - work.left || outerH > work.bottom - work.top) break;
    ++scale;
  }
  const std::vector<HalfOpenRect> usable = {
      HalfOpenRect{work.left, work.top, work.right, work.bottom}};
  return ::startPlacement(saved, usable, w, h, scale, description_.x, description_.y);
}

void Win32Services::openPicture() {
  win32::Handle reference = win32::windowDc();
  picture_ =
      std::make_unique<GdiCanvas>(reference, description_.clientWidth, description_.clientHeight);
  win32::releaseWindowDc(reference);
}

void Win32Services::clientResized(int width, int height) {
  if (width <= 0 || height <= 0) return;
  const int w = description_.clientWidth, h = description_.clientHeight;
  const ScalingMode mode = scalingModeFor(scaling_, width, height, w, h);
  view_ = ViewTransform::fit(mode, width, height, w, h);
  scaler_.prepare(view_);
  if (!scaled_ || scaled_->width() != width || scaled_->height() != height) {
    win32::Handle reference = win32::windowDc();
    scaled_ = std::make_unique<GdiCanvas>(reference, width, height);
    win32::releaseWindowDc(reference);
  }
  bordersPending_ = true;
  present({HalfOpenRect{0, 0, w, h}});
}

void Win32Services::present(std::vector<HalfOpenRect> rects) {
  gdi::Handle dc = win32::beginPaint();
  if (!dc || !scaled_ || !scaled_->bits() || !picture_->bits()) {
    win32::endPaint();
    return;
  }
  gdi::flush();  // the picture's drawing done before its pixels are read
  const int width = scaled_->width(), height = scaled_->height();
  if (bordersPending_) {
    const ViewTransform& v = view_;
    gdi::fillBlack(dc, 0, 0, width, v.top);
    gdi::fillBlack(dc, 0, v.top + v.height, width, height);
    gdi::fillBlack(dc, 0, v.top, v.left, v.top + v.height);
    gdi::fillBlack(dc, v.left + v.width, v.top, width, v.top + v.height);
    bordersPending_ = false;
  }
  for (const HalfOpenRect& rect : rects) {
    const HalfOpenRect r =
        scaler_.scale(picture_->bits(), description_.clientWidth, view_.windowRect(rect),
                      scaled_->bits(), width, width, height, 0);
    if (!isEmpty(r)) gdi::copy(dc, scaled_->dc(), r.left, r.top, r.width(), r.height());
  }
  win32::endPaint();
}

void Win32Services::updateFullscreenMenu(const Message& msg) {
  const int vk = static_cast<int>(msg.wParam);
  if (msg.message == WM_SYSKEYDOWN && vk == VK_MENU) altHeld_ = true;
  if ((msg.message == WM_SYSKEYUP || msg.message == WM_KEYUP) && vk == VK_MENU) altHeld_ = false;
  if (msg.message == kEnterMenuLoop) inMenu_ = true;
  if (msg.message == kExitMenuLoop) inMenu_ = false;
  if (msg.message == WM_MOUSEMOVE) {
    const int y = signedHigh(msg.lParam);
    pointerAtTop_ = y < (pointerAtTop_ ? kMenuReach : kTopEdge);
  }
  if (msg.message == WM_ACTIVATE && msg.wParam == WA_INACTIVE) altHeld_ = false;
  if (!fullscreen_) return;
  win32::showFullscreenMenu(altHeld_ || inMenu_ || pointerAtTop_);
}

void Win32Services::repaint() {
  present({HalfOpenRect{0, 0, description_.clientWidth, description_.clientHeight}});
}

bool Win32Services::forGame(Message& msg) {
  updateFullscreenMenu(msg);
  if (msg.message >= kFirstMouseMessage && msg.message <= kLastMouseMessage) {
    msg.lParam =
        makeLParam(view_.areaX(signedLow(msg.lParam)), view_.areaY(signedHigh(msg.lParam)));
    return true;
  }
  // The window uncovered: it is painted again here from the whole picture as
  // it stands, for nothing else keeps its pixels while no frames run (paused,
  // inactive, a replay paused). The game still hears the message.
  if (msg.message == WM_PAINT) {
    bordersPending_ = true;
    repaint();
  }
  // However it goes (the game's own close, or the system's for WM_CLOSE),
  // the window still stands when it hears this.
  if (msg.message == WM_DESTROY) rememberPlacement();
  return !windowKey(msg);
}

bool Win32Services::windowKey(const Message& msg) {
  const int vk = static_cast<int>(msg.wParam);
  const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  const bool up = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
  // Alt+Enter's character too, or the system would answer it with a beep.
  if (msg.message == WM_SYSCHAR && vk == '\r') return true;
  if (up && vk == swallowedKey_) {
    swallowedKey_ = 0;
    return true;
  }
  const bool fullscreenSwitch = (msg.message == WM_KEYDOWN && vk == kVkF11) ||
                                (msg.message == WM_SYSKEYDOWN && vk == VK_RETURN);
  const bool scalingSwitch = msg.message == WM_KEYDOWN && vk == kVkF9;
  if (!down || !(fullscreenSwitch || scalingSwitch)) return false;
  swallowedKey_ = vk;
  if (msg.lParam & kRepeatBit) return true;
  if (fullscreenSwitch) {
    if (!fullscreen_) windowedScale_ = view_.wholeScale();
    fullscreen_ = !fullscreen_;
    win32::setFullscreen(fullscreen_);
  } else {
    scaling_ = switchedScaling(view_.mode);
    writeScalingChoice(scaling_, windowSettingWriter());
    int w = 0, h = 0;
    win32::clientSize(w, h);
    clientResized(w, h);
  }
  return true;
}

void Win32Services::rememberPlacement() {
  WindowPlacement now;
  win32::windowPlace(now.x, now.y);
  now.placed = true;
  now.fullscreen = fullscreen_;
  // Full screen keeps the scale the window had before it.
  now.scale = fullscreen_ ? windowedScale_ : view_.wholeScale();
  if (now == opened_) return;
  writeWindowPlacement(now, windowSettingWriter());
  opened_ = now;
}
