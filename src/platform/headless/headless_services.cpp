/*
 * Turns the game's calls into records that a runner reads back: sounds, message boxes, menu texts
 * and presented bytes. Fonts and canvases come from the makers in surfaces_, each falling back to
 * the software backend when empty. Makers are consulted at each creation, so setting them later
 * leaves existing surfaces as they were.
 */
#include "platform/headless/headless_services.h"

#include <cstdio>

#include "platform/headless/unpainted_canvas.h"

HeadlessServices::HeadlessServices(const WindowDescription& window, const std::string& settingsPath)
    : SoftwareServices(settingsPath), window_(window.clientWidth, window.clientHeight) {
  window_.compareCopies(false);
}

HeadlessServices::Surfaces HeadlessServices::unpainted() {
  return {[](int width, int height) -> std::unique_ptr<Canvas> {
            return std::make_unique<UnpaintedCanvas>(width, height);
          },
          [](const char*, int height) -> std::unique_ptr<Font> {
            return std::make_unique<UnpaintedFont>(height);
          }};
}

std::unique_ptr<Font> HeadlessServices::createFont(const char* face, int height) {
  return surfaces_.font ? surfaces_.font(face, height) : SoftwareServices::createFont(face, height);
}

std::unique_ptr<Canvas> HeadlessServices::createCanvas(int width, int height) {
  return surfaces_.canvas ? surfaces_.canvas(width, height)
                          : SoftwareServices::createCanvas(width, height);
}

void HeadlessServices::endPaint() {
  // The 4LL widens the product before it can overflow an int; a changed box of 10 by 5 adds 200
  // bytes.
  for (const HalfOpenRect& r : window_.takeChanged())
    presentedBytes_ += 4LL * r.width() * static_cast<long long>(r.height());
}

void HeadlessServices::playWave(int id, const std::uint8_t*, std::size_t) {
  sounds_.push_back(id);
}

void HeadlessServices::messageBox(const char* text, const char* caption) {
  messageBoxes_.push_back(std::string(caption) + ": " + text);
  std::fprintf(stderr, "kembrik-sim: message box \"%s\": %s\n", caption, text);
}

LResult HeadlessServices::defWindowProc(const Message& msg) {
  // Only a close request has an effect here; other messages are just answered with 0.
  if (msg.message == WM_CLOSE) destroyWindow();
  return 0;
}

std::vector<int> HeadlessServices::takeSounds() {
  std::vector<int> out;
  // Swapping with an empty vector clears the record, so each start is handed out once.
  out.swap(sounds_);
  return out;
}

std::string HeadlessServices::menuText(int command) const {
  auto it = menuText_.find(command);
  return it == menuText_.end() ? std::string() : it->second;
}
