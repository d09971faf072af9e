/*
 * Connects the game's service calls to the win32 wrappers. Opening the window reads the saved
 * placement, prepares the picture and callbacks, and then creates the window, whose messages are
 * filtered by forGame before the game's procedure hears them. Painting goes into picture_, and the
 * end of the outermost paint presents the rectangles copied into it. Settings go to the registry
 * or, once switched, to a map in memory. The procedures should be set before the window opens, as
 * messages arrive during its creation.
 */
#include "platform/win32/win32_services.h"

#include <algorithm>

#include "platform/win32/win32_api.h"

namespace {

// Callers of readRegistryString pass no size, so their buffers must hold at least this many bytes.
constexpr std::size_t kRegistryBuffer = 1024;

}  // namespace

Win32Services::Win32Services(WindowDescription window, WindowResources resources)
    : description_(std::move(window)), resources_(resources) {
  // Paired with endFineTimer in the destructor; copying is disabled, so the pair stays balanced.
  win32::beginFineTimer();
}

Win32Services::~Win32Services() {
  win32::endFineTimer();
}

bool Win32Services::openWindow(std::string& error) {
  win32::WindowSpec spec;
  spec.title = description_.title;
  spec.className = description_.className;
  const ReadSetting read = [this](const char* name, char* buffer) {
    return readWindowSetting(name, buffer);
  };
  // Placement and scaling are read first because the window's size depends on them.
  const StartPlacement start = startPlacement(readWindowPlacement(read));
  scaling_ = readScalingChoice(read);
  spec.x = start.x;
  spec.y = start.y;
  // The window opens at a multiple of the game's size but may shrink to scale 1: a 600 x 400
  // client area at scale 2 opens at 1200 x 800, with 600 x 400 as its minimum.
  spec.clientWidth = description_.clientWidth * start.scale;
  spec.clientHeight = description_.clientHeight * start.scale;
  spec.minClientWidth = description_.clientWidth;
  spec.minClientHeight = description_.clientHeight;
  spec.menuId = resources_.menuId;
  spec.acceleratorsId = resources_.acceleratorsId;
  spec.largeIconId = resources_.largeIconId;
  spec.smallIconId = resources_.smallIconId;
  spec.classNameStringId = resources_.classNameStringId;
  // View, picture and size callback must be ready before the window is made, since messages sent
  // during creation can already use them.
  view_ = ViewTransform::atScale(start.scale, description_.clientWidth, description_.clientHeight);
  openPicture();
  win32::setSizeProc([this](int width, int height) { clientResized(width, height); });
  const bool opened = win32::openWindow(
      spec,
      [this](std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) -> std::intptr_t {
        Message msg{message, wParam, lParam};
        // A message the window keeps for itself counts as handled and reaches neither the game nor
        // the default procedure.
        if (!forGame(msg)) return 0;
        return windowProc_ ? windowProc_(msg) : defWindowProc(msg);
      },
      error);
  if (!opened) return false;
  // Recorded only after success, as the state that later placements are compared with.
  opened_ = WindowPlacement{start.scale, start.fullscreen, true, start.x, start.y};
  windowedScale_ = start.scale;
  if (start.fullscreen) {
    // Set before the switch, because that changes the client size and can call clientResized along
    // the way.
    fullscreen_ = true;
    win32::setFullscreen(true);
  }
  return true;
}

bool Win32Services::pumpMessage() {
  return win32::pumpMessage();
}

bool Win32Services::quitReceived() const {
  return win32::quitReceived();
}

int Win32Services::exitCode() const {
  return win32::quitCode();
}

void Win32Services::waitForMessage(int timeoutMs) {
  win32::waitForMessage(timeoutMs);
}

std::uint32_t Win32Services::timeGetTime() {
  return win32::timeGetTime();
}

// In memory, a missing value returns false and leaves the buffer untouched.
bool Win32Services::readRegistryString(const char* subKey, const char* valueName, char* buffer) {
  if (!settingsInMemory_)
    return win32::readRegistryString(subKey, valueName, buffer, kRegistryBuffer);
  // Subkey and value name joined by a backslash form the key, matched exactly, letter case
  // included.
  const auto it = memorySettings_.find(std::string(subKey) + '\\' + valueName);
  if (it == memorySettings_.end()) return false;
  // One byte is kept for the terminator, which string::copy does not write: a text of 2000
  // characters is cut to 1023, and buffer[1023] becomes the null.
  const std::size_t n = std::min(it->second.size(), kRegistryBuffer - 1);
  it->second.copy(buffer, n);
  buffer[n] = '\0';
  return true;
}

bool Win32Services::writeRegistryString(const char* subKey, const char* valueName,
                                        const char* text) {
  if (!settingsInMemory_) return win32::writeRegistryString(subKey, valueName, text);
  // Replaces any earlier value; nothing reaches the registry.
  memorySettings_[std::string(subKey) + '\\' + valueName] = text;
  return true;
}

void Win32Services::playWave(int id, const std::uint8_t* wav, std::size_t size) {
  // Returning here also leaves a wave that is already playing uninterrupted.
  if (silent_) return;
  win32::playWave(id, wav, size);
}

void Win32Services::stopWave() {
  win32::stopWave();
}

void Win32Services::setCapture() {
  win32::setCapture();
}

void Win32Services::releaseCapture() {
  win32::releaseCapture();
}

void Win32Services::messageBox(const char* text, const char* caption) {
  win32::messageBox(text, caption);
}

void Win32Services::showAboutBox() {
  win32::showDialog(
      resources_.aboutDialogId,
      [this](std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
             int& endWith) -> std::intptr_t {
        if (!aboutProc_) return 0;
        // Starts afresh for each message, so endWith becomes -1 unless the procedure sets another
        // value.
        int endDialog = -1;
        const LResult result = aboutProc_(Message{message, wParam, lParam}, endDialog);
        endWith = endDialog;
        return result;
      });
}

void Win32Services::setMenuItemText(int command, const char* text) {
  win32::setMenuItemText(command, text);
}

void Win32Services::destroyWindow() {
  win32::destroyWindow();
}

void Win32Services::postQuitMessage(int code) {
  win32::postQuit(code);
}

LResult Win32Services::defWindowProc(const Message& msg) {
  return win32::defaultProc(msg.message, msg.wParam, msg.lParam);
}

std::unique_ptr<Font> Win32Services::createFont(const char* face, int height) {
  return std::make_unique<GdiFont>(face, height);
}

std::unique_ptr<Canvas> Win32Services::createCanvas(int width, int height) {
  // Compatible with the window, as the back buffer of a window is.
  win32::Handle reference = win32::windowDc();
  auto canvas = std::make_unique<GdiCanvas>(reference, width, height);
  // The window's context serves only as a model; the canvas has its own memory context by now. If
  // that could not be made, the caller still gets a canvas, with valid() false.
  win32::releaseWindowDc(reference);
  return canvas;
}

Canvas& Win32Services::beginPaint() {
  // The shell never nests paints, but a WM_PAINT sent while a frame paints
  // must not take the frame's context away from it.
  // It paints into the picture, which endPaint puts on the window scaled.
  ++paintDepth_;
  return *picture_;
}

void Win32Services::endPaint() {
  // An end without a begin is ignored, so the depth never goes negative.
  if (paintDepth_ == 0) return;
  // With two nested paints the depth falls from 2 to 1 and nothing is shown; the second end
  // reaches 0 and presents what both copied. Only copyRect records rectangles, so drawing straight
  // into the picture adds none.
  if (--paintDepth_ == 0) present(picture_->takeReceived());
}
