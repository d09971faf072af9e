// The window's menu bar, drawn by us: a strip of popup titles above the client
// area and the drop-down list of the open popup. Positions are in window
// pixels at scale 1, y = 0 at the top of the strip; the client area starts at
// y = kHeight.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/window_description.h"

class MenuBar {
 public:
  static constexpr int kHeight = 20;
  static constexpr int kItemHeight = 22;

  MenuBar(const std::vector<MenuPopupDescription>& popups, int width, std::unique_ptr<Font> font);

  // Replaces the text of the item with this command; false if there is none.
  bool setItemText(int command, const std::string& text);
  std::string itemText(int command) const;

  int popupCount() const { return static_cast<int>(popups_.size()); }
  int itemCount(int popup) const;
  int itemCommand(int popup, int item) const;
  const std::string& popupTitle(int popup) const;
  // The font of the titles and items; the About box uses it too.
  const Font& font() const { return *font_; }

  // The popup whose title is at (x, y), or -1.
  int popupAt(int x, int y) const;
  // The popup whose title has this mnemonic (case-insensitive), or -1.
  int popupWithMnemonic(char key) const;
  // The item of an open popup with this mnemonic, or -1.
  int itemWithMnemonic(int popup, char key) const;

  // Where the popup's drop-down goes, and the item at (x, y) in it (or -1).
  WinRect dropDownRect(int popup) const;
  int itemAt(int popup, int x, int y) const;

  // The strip (canvas kHeight high, width wide at scale 1) with the open
  // popup's title highlighted (-1 for none).
  void drawStrip(Canvas& canvas, int openPopup) const;
  // The drop-down into a canvas of dropDownRect's size, hot item highlighted.
  void drawDropDown(Canvas& canvas, int popup, int hotItem) const;

 private:
  struct Item {
    std::string label;
    int command;
  };
  struct Popup {
    std::string label;
    std::vector<Item> items;
    int left = 0;
    int right = 0;
  };
  void layout();

  std::vector<Popup> popups_;
  int width_;
  std::unique_ptr<Font> font_;
};
