/*
 * Puts one set of platform calls in front of the parts that do the work: settings go to the
 * settings file, fonts and canvases come from the software renderer, and quitting or destroying
 * the window is remembered in flags.
 */
#include "platform/software/software_services.h"

#include "platform/software/canvas/software_canvas.h"
#include "platform/software/canvas/software_font.h"

SoftwareServices::SoftwareServices(std::string settingsPath) : settings_(std::move(settingsPath)) {}

bool SoftwareServices::readRegistryString(const char* subKey, const char* valueName, char* buffer) {
  return settings_.read(subKey, valueName, buffer);
}

bool SoftwareServices::writeRegistryString(const char* subKey, const char* valueName,
                                           const char* text) {
  return settings_.write(subKey, valueName, text);
}

void SoftwareServices::postQuitMessage(int code) {
  quitPosted_ = true;
  exitCode_ = code;
}

std::unique_ptr<Font> SoftwareServices::createFont(const char* face, int height) {
  return createSoftwareFont(face, height);
}

std::unique_ptr<Canvas> SoftwareServices::createCanvas(int width, int height) {
  return std::make_unique<SoftwareCanvas>(width, height);
}

void SoftwareServices::destroyWindow() {
  // The flag is set before the calls below, so a window procedure that calls destroyWindow again
  // during WM_DESTROY returns here.
  if (windowDestroyed_) return;
  windowDestroyed_ = true;
  windowGone();
  if (windowProc_) windowProc_(Message{WM_DESTROY, 0, 0});
}
