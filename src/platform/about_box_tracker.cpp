/*
 * Key and pointer events funnel into choose, and the box counts as open until ended_ is nonzero,
 * written by the procedure through its reference or, without one, set to the chosen id.
 */
#include "platform/about_box_tracker.h"

AboutBoxTracker::AboutBoxTracker(DialogProc proc) : proc_(std::move(proc)) {
  if (proc_) proc_(Message{WM_INITDIALOG, 0, 0}, ended_);
}

void AboutBoxTracker::choose(int id) {
  if (proc_) {
    proc_(Message{WM_COMMAND, static_cast<WParam>(id), 0}, ended_);
  } else {
    ended_ = id;
  }
}

bool AboutBoxTracker::keyPressed(int virtualKey) {
  if (virtualKey == VK_RETURN) choose(IDOK);
  if (virtualKey == VK_ESCAPE) choose(IDCANCEL);
  // Auto-repeat of a held Space finds pressed_ already set, so it asks for no redraw.
  if (virtualKey != VK_SPACE || pressed_) return false;
  pressed_ = true;
  return true;
}

bool AboutBoxTracker::keyReleased(int virtualKey) {
  if (virtualKey != VK_SPACE || !pressed_) return false;
  pressed_ = false;
  choose(IDOK);
  return true;
}

bool AboutBoxTracker::pointerPressed(bool onOk, bool leftButton) {
  if (!leftButton || !onOk) return false;
  pressed_ = true;
  return true;
}

bool AboutBoxTracker::pointerReleased(bool onOk, bool leftButton) {
  if (!leftButton || !pressed_) return false;
  pressed_ = false;
  // Letting go off the button drops the hold without choosing.
  if (!onOk) return true;
  choose(IDOK);
  return false;
}
