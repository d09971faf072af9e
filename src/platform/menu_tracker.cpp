/*
 * Moves the open popup and hot item in response to events, with switchTo reporting whether either
 * changed. Choosing an item stores its command before done_ is set; other ways of closing leave
 * the command at 0.
 */
#include "platform/menu_tracker.h"

#include "platform/win_types.h"

// The model is held by reference, so it must outlive the tracker.
MenuTracker::MenuTracker(const MenuModel& model, int popup, int hotItem)
    : model_(model), open_(popup), hot_(hotItem) {}

bool MenuTracker::switchTo(int popup, int hot) {
  if (popup == open_ && hot == hot_) return false;
  open_ = popup;
  hot_ = hot;
  return true;
}

void MenuTracker::choose(int item) {
  command_ = model_.itemCommand(open_, item);
  done_ = true;
}

bool MenuTracker::pointerMoved(const MenuHit& hit) {
  if (hit.popup >= 0 && hit.popup != open_) return switchTo(hit.popup, -1);
  // Off the items hit.item is -1, which clears the highlight.
  return switchTo(open_, hit.item);
}

bool MenuTracker::pointerPressed(const MenuHit& hit, bool leftButton) {
  if (hit.popup == open_ && leftButton) {
    done_ = true;  // a second click on the open title closes it
    return false;
  }
  if (hit.popup >= 0) return switchTo(hit.popup, -1);
  if (!hit.inDropDown) done_ = true;  // a click elsewhere closes the menu and is used up
  return false;
}

bool MenuTracker::pointerReleased(const MenuHit& hit, bool leftButton) {
  // Items are chosen on release; a press inside the drop-down does nothing.
  if (leftButton && hit.item >= 0) choose(hit.item);
  return false;
}

bool MenuTracker::keyPressed(int virtualKey, int character) {
  const int count = model_.itemCount(open_);
  switch (virtualKey) {
    case VK_ESCAPE:
    case VK_MENU:
      done_ = true;
      return false;
    case VK_LEFT:
    case VK_RIGHT: {
      const int n = model_.popupCount();
      // Adding n - 1 steps back without going negative: with 3 popups, Left from 0 gives (0 + 2) %
      // 3 = 2.
      return switchTo((open_ + (virtualKey == VK_LEFT ? n - 1 : 1)) % n, 0);
    }
    case VK_UP:
    case VK_DOWN:
      if (count == 0) return false;
      // With nothing hot, Up and Down both start at the first item; otherwise they wrap round.
      return switchTo(open_, hot_ < 0 ? 0 : (hot_ + (virtualKey == VK_UP ? count - 1 : 1)) % count);
    case VK_RETURN:
    case VK_SPACE:
      if (hot_ >= 0) choose(hot_);
      return false;
    default: {
      const int item =
          character ? model_.itemWithMnemonic(open_, static_cast<char>(character)) : -1;
      if (item >= 0) choose(item);
      return false;
    }
  }
}
