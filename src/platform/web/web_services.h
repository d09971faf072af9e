// The platform in a browser tab: the window is a page canvas showing our own
// menu bar strip above the client area; DOM pointer and key events, handed in
// by the page in window pixels at scale 1, become window messages with client
// coordinates; waves play through Web Audio. A browser cannot block, so the
// menu and the About box are open states rather than modal loops: while one is
// open, events go to its rules and the front end runs no frames. Settings,
// fonts and canvases are the software backend's.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/about_box_tracker.h"
#include "platform/menu_tracker.h"
#include "platform/software/canvas/software_canvas.h"
#include "platform/software/drawn_window/about_box.h"
#include "platform/software/drawn_window/client_canvas.h"
#include "platform/software/drawn_window/menu_bar.h"
#include "platform/software/software_services.h"
#include "platform/window_description.h"

class WebServices : public SoftwareServices {
 public:
  using DialogProc = AboutBoxTracker::DialogProc;

  WebServices(WindowDescription window, std::string settingsPath);
  ~WebServices() override;

  // Sizes the page's canvas, draws the menu strip and shows the client area.
  void openWindow();
  void setAboutDialogProc(DialogProc proc) { aboutProc_ = std::move(proc); }

  // A fixed clock (a test's, as the headless runner keeps one), or none for
  // the browser's own.
  void setClock(std::optional<std::uint32_t> clock) { clock_ = clock; }
  // The next message for the window procedure, or false when none is waiting.
  bool peekMessage(Message& msg);
  void post(std::uint32_t message, WParam wParam, LParam lParam);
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
  void setCapture() override;
  void releaseCapture() override;
  void messageBox(const char* text, const char* caption) override;
  void showAboutBox() override;
  void setMenuItemText(int command, const char* text) override;
  LResult defWindowProc(const Message& msg) override;
  Canvas& beginPaint() override;
  void endPaint() override;

 private:
  void windowGone() override;
  WParam mouseWParam(bool buttonDown, bool shift, bool ctrl) const;

  // The open menu: its rules, drawing, and closing with a command.
  void openMenu(int popup, int hotItem);
  void showMenu();
  void closeMenuIfDone();
  // The open About box.
  void showAbout();
  void closeAboutIfDone();
  bool onOk(int x, int y) const;

  void presentStrip();
  void presentClient(const HalfOpenRect& rect);
  void presentAll();

  WindowDescription description_;
  ClientCanvas client_;
  SoftwareCanvas strip_;
  std::unique_ptr<MenuBar> menu_;
  std::unique_ptr<MenuTracker> menuTracker_;
  std::unique_ptr<SoftwareCanvas> dropDown_;
  DialogProc aboutProc_;
  std::unique_ptr<AboutBox> aboutBox_;
  std::unique_ptr<AboutBoxTracker> aboutTracker_;
  std::unique_ptr<SoftwareCanvas> aboutFace_;
  HalfOpenRect aboutPlace_;
  std::deque<Message> posted_;
  std::vector<int> sounds_;
  std::optional<std::uint32_t> clock_;
  bool captured_ = false;
  bool buttonDown_ = false;
};
