// What every backend that draws on software canvases shares, so that the
// desktop and the headless services write it once: the settings file that
// stands in for the registry, fonts from the installed faces, canvases over
// pixel buffers, the window procedure that hears the window's own messages,
// and the quit request that ends the message loop.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/services.h"
#include "platform/software/settings_file/settings_file.h"

class SoftwareServices : public Services {
 public:
  using WindowProc = std::function<LResult(const Message&)>;

  // An empty settings path keeps settings in memory.
  explicit SoftwareServices(std::string settingsPath);

  // The window procedure that destroyWindow sends WM_DESTROY through.
  void setWindowProc(WindowProc proc) { windowProc_ = std::move(proc); }
  bool quitPosted() const { return quitPosted_; }
  int exitCode() const { return exitCode_; }
  bool windowDestroyed() const { return windowDestroyed_; }

  bool readRegistryString(const char* subKey, const char* valueName, char* buffer) override;
  bool writeRegistryString(const char* subKey, const char* valueName, const char* text) override;
  // Once only: the backend lets go of its window (windowGone), then the
  // window procedure hears WM_DESTROY at once.
  void destroyWindow() final;
  void postQuitMessage(int code) override;
  std::unique_ptr<Font> createFont(const char* face, int height) override;
  std::unique_ptr<Canvas> createCanvas(int width, int height) override;

 protected:
  virtual void windowGone() {}

 private:
  SettingsFile settings_;
  WindowProc windowProc_;
  bool windowDestroyed_ = false;
  bool quitPosted_ = false;
  int exitCode_ = 0;
};
