// The rules of the open About box, apart from any window system: pressing
// Enter chooses OK and pressing Esc cancels (the box closes on the press, and
// the key's release belongs to the window beneath); Space holds the focused OK
// button down and its release chooses it; a left click pressed and released
// over the OK button chooses it; closing the box or quitting cancels. Each choice
// goes to the dialog procedure as WM_COMMAND, and the box is done once the
// procedure ends the dialog. A backend feeds it its own events, draws the box
// again whenever a call returns true, and stops once done().
#pragma once

#include <functional>

#include "platform/win_types.h"

class AboutBoxTracker {
 public:
  using DialogProc = std::function<LResult(const Message&, int& endDialog)>;

  // Sends WM_INITDIALOG. Without a procedure, any choice ends the dialog.
  explicit AboutBoxTracker(DialogProc proc);

  bool done() const { return ended_ != 0; }
  // What the dialog ended with (IDOK, IDCANCEL, ...); 0 while it is open.
  int result() const { return ended_; }
  // The OK button is held down (by the pointer over it, or by Space).
  bool okPressed() const { return pressed_; }

  // Each returns whether the box looks different now.
  bool keyPressed(int virtualKey);
  bool keyReleased(int virtualKey);
  // onOk: the pointer is over this box's OK button.
  bool pointerPressed(bool onOk, bool leftButton);
  bool pointerReleased(bool onOk, bool leftButton);
  // The box's window is closing, or the program is quitting.
  void cancel() { choose(IDCANCEL); }

 private:
  void choose(int id);

  DialogProc proc_;
  int ended_ = 0;
  bool pressed_ = false;
};
