// The platform in a browser tab: the drawn window (menu bar strip, message
// queue, the pointer and key rules) on a page canvas; DOM pointer and key
// events, handed in by the page in window pixels at scale 1, are pumped into
// it; waves play through Web Audio. A browser cannot block, so the menu and
// the About box are open states rather than modal loops: while one is open,
// events go to its rules and the front end runs no frames. Settings, fonts
// and canvases are the software backend's.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/about_box_tracker.h"
#include "platform/menu_tracker.h"
#include "platform/software/canvas/software_canvas.h"
#include "platform/software/drawn_window/about_box.h"
#include "platform/software/drawn_window/drawn_window.h"
#include "platform/window_description.h"

class WebServices : public DrawnWindow {
 public:
  WebServices(WindowDescription window, std::string settingsPath);
  ~WebServices() override;

  // Sizes the page's canvas, draws the menu strip and shows the client area.
  void openWindow();

  // A fixed clock (a test's, as the headless runner keeps one), or none for
  // the browser's own.
  void setClock(std::optional<std::uint32_t> clock) { clock_ = clock; }
  // A menu or the About box is open: the game stands still.
  bool modal() const { return menuTracker_ != nullptr || aboutTracker_ != nullptr; }
  // The wave ids started since the last call.
  std::vector<int> takeSounds();

  // Page events. Positions are window pixels at scale 1, y = 0 at the top of
  // the menu strip.
  void pointerDown(int x, int y, bool leftButton, bool shift, bool ctrl);
  void pointerMove(int x, int y, bool shift, bool ctrl);
  void pointerUp(int x, int y, bool leftButton, bool shift, bool ctrl);
  // vk: the virtual-key code (the DOM's keyCode is one); character: what the
  // key types (0 for none); unshifted: what it types without Shift.
  void key(bool down, int vk, int character, int unshifted, bool alt, bool ctrl, bool repeat);
  void activate(bool active);

  std::uint32_t timeGetTime() override;
  void playWave(int id, const std::uint8_t* wav, std::size_t size) override;
  void stopWave() override;
  void messageBox(const char* text, const char* caption) override;
  void showAboutBox() override;

 private:
  // The drawn window's hooks.
  void openMenu(int popup, int hotItem) override;
  void presentStrip() override;
  void presentChanged(const std::vector<HalfOpenRect>& changed) override;
  void presentAll() override;
  void letGoOfWindow() override;
  int shownPopup() const override;

  // The open menu: its drawing, and closing with a command.
  void showMenu();
  void closeMenuIfDone();
  // The open About box.
  void showAbout();
  void closeAboutIfDone();
  bool onOk(int x, int y) const;

  void presentClient(const HalfOpenRect& rect);

  std::unique_ptr<MenuTracker> menuTracker_;
  std::unique_ptr<AboutBox> aboutBox_;
  std::unique_ptr<AboutBoxTracker> aboutTracker_;
  std::unique_ptr<SoftwareCanvas> aboutFace_;
  HalfOpenRect aboutPlace_;
  std::vector<int> sounds_;
  std::optional<std::uint32_t> clock_;
};
