// The headless platform: a virtual clock that the runner sets, wave output
// that only records what was started, a settings file (or memory), a window
// that is a second canvas receiving the shell's copies, and boxes that are
// recorded instead of shown.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"
#include "platform/software/settings_file.h"
#include "platform/software/software_canvas.h"
#include "platform/window_description.h"

class HeadlessServices : public Services {
 public:
  // The window is a canvas of the described client size; an empty settings
  // path keeps settings in memory.
  explicit HeadlessServices(const WindowDescription& window, const std::string& settingsPath = "");

  void setClock(std::uint32_t ms) { clock_ = ms; }
  // The window procedure that destroyWindow sends WM_DESTROY through.
  void setWindowProc(std::function<LResult(const Message&)> proc) { windowProc_ = std::move(proc); }

  std::uint32_t timeGetTime() override { return clock_; }
  bool readRegistryString(const char* subKey, const char* valueName, char* buffer) override;
  bool writeRegistryString(const char* subKey, const char* valueName, const char* text) override;
  void playWave(int id, const std::uint8_t* wav, std::size_t size) override;
  void stopWave() override;
  void setCapture() override { captured_ = true; }
  void releaseCapture() override { captured_ = false; }
  void messageBox(const char* text, const char* caption) override;
  void showAboutBox() override { ++aboutBoxes_; }
  void setMenuItemText(int command, const char* text) override { menuText_[command] = text; }
  void destroyWindow() override;
  void postQuitMessage(int code) override;
  LResult defWindowProc(const Message& msg) override;
  std::unique_ptr<Font> createFont(const char* face, int height) override;
  std::unique_ptr<Canvas> createCanvas(int width, int height) override;
  Canvas& beginPaint() override { return window_; }
  void endPaint() override {}

  // What happened, for the runner and for tests.
  std::vector<int> takeSounds();  // ids started since the last call
  bool captured() const { return captured_; }
  bool quitPosted() const { return quitPosted_; }
  int exitCode() const { return exitCode_; }
  bool windowDestroyed() const { return windowDestroyed_; }
  int aboutBoxes() const { return aboutBoxes_; }
  const std::vector<std::string>& messageBoxes() const { return messageBoxes_; }
  std::string menuText(int command) const;
  SoftwareCanvas& window() { return window_; }

 private:
  std::uint32_t clock_ = 0;
  SettingsFile settings_;
  std::function<LResult(const Message&)> windowProc_;
  SoftwareCanvas window_;
  std::vector<int> sounds_;
  std::map<int, std::string> menuText_;
  std::vector<std::string> messageBoxes_;
  bool captured_ = false;
  bool quitPosted_ = false;
  bool windowDestroyed_ = false;
  int exitCode_ = 0;
  int aboutBoxes_ = 0;
};
