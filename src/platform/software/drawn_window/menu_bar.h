// The window's menu bar, drawn by us: a strip of popup titles above the client
// area and the drop-down list of the open popup, laid out from the menu's
// model. Positions are in window pixels at scale 1, y = 0 at the top of the
// strip; the client area starts at y = kHeight.
#pragma once

#include <memory>
#include <vector>

#include "platform/canvas.h"
#include "platform/menu_model.h"
#include "platform/menu_tracker.h"

class MenuBar {
 public:
  static constexpr int kHeight = 20;
  static constexpr int kItemHeight = 22;

  MenuBar(const std::vector<MenuPopupDescription>& popups, int width, std::unique_ptr<Font> font);

  MenuModel& model() { return model_; }
  const MenuModel& model() const { return model_; }
  // The font of the titles and items; the About box uses it too.
  const Font& font() const { return *font_; }

  // The popup whose title is at (x, y), or -1.
  int popupAt(int x, int y) const;
  // Where the popup's drop-down goes, and the item at (x, y) in it (or -1).
  HalfOpenRect dropDownRect(int popup) const;
  int itemAt(int popup, int x, int y) const;
  // What is at (x, y) while openPopup is open, for the menu's rules.
  MenuHit hitAt(int x, int y, int openPopup) const;

  // The strip (canvas kHeight high, width wide at scale 1) with the open
  // popup's title highlighted (-1 for none).
  void drawStrip(Canvas& canvas, int openPopup) const;
  // The drop-down into a canvas of dropDownRect's size, hot item highlighted.
  void drawDropDown(Canvas& canvas, int popup, int hotItem) const;

 private:
  // A title's place in the strip.
  struct Span {
    int left = 0;
    int right = 0;
  };

  MenuModel model_;
  std::vector<Span> titles_;
  int width_;
  std::unique_ptr<Font> font_;
};
