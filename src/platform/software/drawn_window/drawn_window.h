// The window we draw ourselves, written once for every backend that has no
// window system of its own to lean on (SDL on the desktop, the page in a
// browser): the client area's picture and the menu bar strip above it, the
// message queue, the rules that turn pointer and key events into the window
// procedure's messages, and what DefWindowProc does with those messages.
// A backend derives from it and keeps only what is its own: pumping its
// native events in (in window pixels at scale 1, y = 0 at the top of the
// strip), presenting, audio, and how a menu or the About box is held open
// (a modal loop on SDL; an open state on the page, which cannot block).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/about_box_tracker.h"
#include "platform/menu_tracker.h"
#include "platform/software/canvas/software_canvas.h"
#include "platform/software/drawn_window/about_box.h"
#include "platform/software/drawn_window/client_canvas.h"
#include "platform/software/drawn_window/key_messages.h"
#include "platform/software/drawn_window/menu_bar.h"
#include "platform/software/software_services.h"
#include "platform/window_description.h"

// Shift and Ctrl as they stand during a pointer event.
struct PointerKeys {
  bool shift = false;
  bool ctrl = false;
};

class DrawnWindow : public SoftwareServices {
 public:
  using DialogProc = AboutBoxTracker::DialogProc;

  DrawnWindow(WindowDescription window, std::string settingsPath);
  ~DrawnWindow() override;

  // Who hears the About box's messages: its dialog procedure.
  void setAboutDialogProc(DialogProc proc) { aboutProc_ = std::move(proc); }

  // The queue the window procedure's messages wait in. A destroyed window
  // hears nothing more: what is posted to it is dropped.
  void post(std::uint32_t message, WParam wParam, LParam lParam);
  // The next message, after the backend has pumped its waiting events in;
  // false when none is waiting.
  bool peekMessage(Message& msg);
  bool hasMessages() const { return !posted_.empty(); }
  // Every message taken from the queue also on stderr (a test hook).
  void setMessageLog(bool on) { logMessages_ = on; }

  // The left button and the pointer, in the window's picture at scale 1
  // (y = 0 at its top). A press on a popup's title opens the menu; otherwise
  // the client area hears the button (and, while it holds the capture, even
  // away from the client area).
  void leftButtonPressed(int x, int y, PointerKeys keys);
  void pointerMoved(int x, int y, PointerKeys keys);
  void leftButtonReleased(int x, int y, PointerKeys keys);
  void keyEvent(const KeyEvent& key);

  void setCapture() final;
  void releaseCapture() final;
  void setMenuItemText(int command, const char* text) override;
  LResult defWindowProc(const Message& msg) final;
  Canvas& beginPaint() final;
  void endPaint() final;

 protected:
  // What the backend does its own way.
  // Opens popup (hotItem highlighted, -1 for none) and runs or holds the
  // menu open; the chosen command goes to closeMenu.
  virtual void openMenu(int popup, int hotItem) = 0;
  // Shows the strip, the rectangles of the client area that changed, or
  // the whole window.
  virtual void presentStrip() = 0;
  virtual void presentChanged(const std::vector<HalfOpenRect>& changed) = 0;
  virtual void presentAll() = 0;
  // Turns the backend's waiting native events into messages, until one is
  // posted or none is left.
  virtual void pumpEvents() {}
  // Mouse capture beyond the window's own bookkeeping.
  virtual void captureMouse(bool on) {}
  // The window is destroyed: the backend lets go of it.
  virtual void letGoOfWindow() {}
  // The popup open while the menu is held open without a loop, or -1.
  virtual int shownPopup() const { return -1; }
  // Where the client area starts in the window's picture, and whether the
  // strip shows: below the strip, always, unless the backend lays the strip
  // over the client area's top (full screen) and hides it at times.
  virtual int clientTop() const { return MenuBar::kHeight; }
  virtual bool stripVisible() const { return true; }
  // Whether client row y is under the strip.
  bool onStrip(int clientY) const {
    return stripVisible() && clientY + clientTop() < MenuBar::kHeight;
  }

  // The menu bar in its font, drawn closed, over a black client area.
  void createMenuBar();
  bool hasMenuBar() const { return menu_ != nullptr; }
  void drawStrip(int openPopup);
  // The open menu drawn: the strip with its title highlighted and the
  // drop-down (dropDown(), at dropDownPlace()) with its hot item.
  void drawOpenMenu(const MenuTracker& tracker);
  const SoftwareCanvas& dropDown() const { return *dropDown_; }
  HalfOpenRect dropDownPlace() const { return dropDownPlace_; }
  // The menu closed: the strip drawn closed, the window shown whole, and the
  // chosen command (0 for none) posted as WM_COMMAND.
  void closeMenu(int command);

  // The About box's face, drawn in the menu bar's font, and its place in
  // the window's picture (dialog positions count from the client area).
  std::unique_ptr<AboutBox> newAboutBox() const;
  HalfOpenRect aboutPlace(const AboutBox& box) const;

  // The menu's and the About box's font, the menu bar's rules and drawing.
  const MenuBar& menuBar() const { return *menu_; }

  int clientWidth() const { return description_.clientWidth; }
  int clientHeight() const { return description_.clientHeight; }
  // The window's picture: the client area and the strip above it (or over it).
  int areaWidth() const { return description_.clientWidth; }
  int areaHeight() const { return clientTop() + description_.clientHeight; }

  WindowDescription description_;
  ClientCanvas client_;
  SoftwareCanvas strip_;
  DialogProc aboutProc_;

 private:
  // Drops what the window would still have heard and lets go of the capture
  // before the backend lets go of the window.
  void windowGone() final;
  WParam mouseWParam(bool buttonDown, PointerKeys keys) const;
  // Whether (x, y), in client pixels, is the client area's (not the strip's).
  bool inClient(int x, int y) const;

  std::unique_ptr<MenuBar> menu_;
  std::unique_ptr<SoftwareCanvas> dropDown_;
  HalfOpenRect dropDownPlace_;
  KeyMessages keys_;
  std::vector<Message> keyMessages_;
  std::deque<Message> posted_;
  bool captured_ = false;
  bool buttonDown_ = false;
  bool logMessages_ = false;
};
