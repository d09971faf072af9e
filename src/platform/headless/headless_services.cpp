#include "platform/headless/headless_services.h"

#include <cstdio>

#include "platform/software/software_font.h"

HeadlessServices::HeadlessServices(const WindowDescription& window, const std::string& settingsPath)
    : settings_(settingsPath), window_(window.clientWidth, window.clientHeight) {}

bool HeadlessServices::readRegistryString(const char* subKey, const char* valueName, char* buffer) {
  return settings_.read(subKey, valueName, buffer);
}

bool HeadlessServices::writeRegistryString(const char* subKey, const char* valueName,
                                           const char* text) {
  return settings_.write(subKey, valueName, text);
}

void HeadlessServices::playWave(int id, const std::uint8_t*, std::size_t) {
  sounds_.push_back(id);
}

void HeadlessServices::stopWave() {}

void HeadlessServices::messageBox(const char* text, const char* caption) {
  messageBoxes_.push_back(std::string(caption) + ": " + text);
  std::fprintf(stderr, "kembrik-sim: message box \"%s\": %s\n", caption, text);
}

void HeadlessServices::destroyWindow() {
  if (windowDestroyed_) return;
  windowDestroyed_ = true;
  if (windowProc_) windowProc_(Message{WM_DESTROY, 0, 0});
}

void HeadlessServices::postQuitMessage(int code) {
  quitPosted_ = true;
  exitCode_ = code;
}

LResult HeadlessServices::defWindowProc(const Message& msg) {
  if (msg.message == WM_CLOSE) destroyWindow();
  return 0;
}

std::unique_ptr<Font> HeadlessServices::createFont(const char* face, int height) {
  return createSoftwareFont(face, height);
}

std::unique_ptr<Canvas> HeadlessServices::createCanvas(int width, int height) {
  return std::make_unique<SoftwareCanvas>(width, height);
}

std::vector<int> HeadlessServices::takeSounds() {
  std::vector<int> out;
  out.swap(sounds_);
  return out;
}

std::string HeadlessServices::menuText(int command) const {
  auto it = menuText_.find(command);
  return it == menuText_.end() ? std::string() : it->second;
}
