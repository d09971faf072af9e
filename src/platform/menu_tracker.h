// The rules of an open menu, apart from any window system: which popup is
// open and which item is hot, and when the menu closes with which command.
// A backend feeds it its own events, already hit-tested (MenuHit) and with
// keys as virtual-key codes, draws the menu again whenever a call returns
// true, and stops once done(). Events that close the menu are used up; the
// key-up of a key that closed it is not the menu's and reaches the window.
#pragma once

#include "platform/menu_model.h"

// What lies under the pointer while a popup is open.
struct MenuHit {
  int popup = -1;           // the popup whose title is there, or -1
  int item = -1;            // the open popup's item there, or -1
  bool inDropDown = false;  // within the open popup's drop-down
};

class MenuTracker {
 public:
  // Opens popup with hotItem hot (-1: none, as a click opens it; 0: the
  // first, as its mnemonic opens it).
  MenuTracker(const MenuModel& model, int popup, int hotItem);

  int openPopup() const { return open_; }
  int hotItem() const { return hot_; }
  bool done() const { return done_; }
  // The command chosen, or 0 when the menu closed without one.
  int command() const { return command_; }

  // Each returns whether the menu looks different now.
  bool pointerMoved(const MenuHit& hit);
  bool pointerPressed(const MenuHit& hit, bool leftButton);
  bool pointerReleased(const MenuHit& hit, bool leftButton);
  // character: what the key types without Shift (0 for none), for mnemonics.
  bool keyPressed(int virtualKey, int character);
  // The window lost the keyboard, is closing, or the program is quitting.
  void cancel() { done_ = true; }

 private:
  bool switchTo(int popup, int hot);
  void choose(int item);

  const MenuModel& model_;
  int open_;
  int hot_;
  bool done_ = false;
  int command_ = 0;
};
