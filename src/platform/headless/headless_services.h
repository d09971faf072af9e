// The headless platform: a virtual clock that the runner sets, wave output
// that only records what was started, a window that is a second canvas
// receiving the shell's copies (and noting which of their pixels changed), and boxes and menu texts
// that are recorded instead of shown. Settings, fonts and canvases are the software backend's.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/software/canvas/software_canvas.h"
#include "platform/software/drawn_window/window_surface.h"
#include "platform/software/software_services.h"
#include "platform/window_description.h"

class HeadlessServices : public SoftwareServices {
 public:
  // Canvases and fonts the game draws with instead of the software ones (GDI's
  // on Windows, to hold the two side by side); the window stays this picture.
  struct Surfaces {
    std::function<std::unique_ptr<Canvas>(int width, int height)> canvas;
    std::function<std::unique_ptr<Font>(const char* face, int height)> font;
  };
  // Canvases and fonts that paint nothing (unpainted_canvas.h).
  static Surfaces unpainted();

  // The window is a canvas of the described client size; an empty settings
  // path keeps settings in memory.
  explicit HeadlessServices(const WindowDescription& window, const std::string& settingsPath = "");

  void setClock(std::uint32_t ms) { clock_ = ms; }
  // Before the game starts; either maker may be empty (the software one then).
  void drawWith(Surfaces surfaces) { surfaces_ = std::move(surfaces); }
  std::unique_ptr<Font> createFont(const char* face, int height) override;
  std::unique_ptr<Canvas> createCanvas(int width, int height) override;

  std::uint32_t timeGetTime() override { return clock_; }
  void playWave(int id, const std::uint8_t* wav, std::size_t size) override;
  void stopWave() override {}
  void setCapture() override { captured_ = true; }
  void releaseCapture() override { captured_ = false; }
  void messageBox(const char* text, const char* caption) override;
  void showAboutBox() override { ++aboutBoxes_; }
  void setMenuItemText(int command, const char* text) override { menuText_[command] = text; }
  LResult defWindowProc(const Message& msg) override;
  Canvas& beginPaint() override { return window_; }
  // What the frame changed in the window counts as presented.
  void endPaint() override;

  // What happened, for the runner and for tests.
  std::vector<int> takeSounds();  // ids started since the last call
  bool captured() const { return captured_; }
  int aboutBoxes() const { return aboutBoxes_; }
  const std::vector<std::string>& messageBoxes() const { return messageBoxes_; }
  std::string menuText(int command) const;
  // Copies into it are not compared unless asked for (compareCopies): what
  // changed is then noted pixel-exact, as a real window's presenting does.
  WindowSurface& window() { return window_; }
  // Bytes (four a pixel) of the boxes presented since the window was made.
  long long presentedBytes() const { return presentedBytes_; }

 private:
  std::uint32_t clock_ = 0;
  Surfaces surfaces_;
  WindowSurface window_;
  long long presentedBytes_ = 0;
  std::vector<int> sounds_;
  std::map<int, std::string> menuText_;
  std::vector<std::string> messageBoxes_;
  bool captured_ = false;
  int aboutBoxes_ = 0;
};
