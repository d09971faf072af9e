/*
 * Measures the popup titles once, at construction, and uses the stored edges for both hit tests
 * and drawing, so a click lands on the title painted there. A drop-down's rectangle is worked out
 * from the current labels at each call, so changed item text needs no new layout. Which popup is
 * open and which item is hot is the caller's to keep and pass in; indices from the hit tests and
 * mnemonics lead to a command through itemCommand.
 */
#include "platform/sdl/menu_bar.h"

#include <algorithm>
#include <cctype>

#include "platform/sdl/ui_text.h"

namespace {
const Colour kBar = rgb(240, 240, 240);
const Colour kBarEdge = rgb(226, 226, 226);
const Colour kText = rgb(0, 0, 0);
const Colour kTitleOpen = rgb(204, 232, 255);
const Colour kTitleOpenEdge = rgb(153, 209, 255);
const Colour kDropFace = rgb(242, 242, 242);
const Colour kDropEdge = rgb(204, 204, 204);
const Colour kHot = rgb(145, 201, 247);

constexpr int kTitlePad = 7;    // on each side of a title
constexpr int kItemLeft = 28;   // room for a check mark, as desktop menus keep
constexpr int kItemRight = 24;  // after the longest item
constexpr int kMinDropWidth = 120;

}  // namespace

MenuBar::MenuBar(const std::vector<MenuPopupDescription>& popups, int width,
                 std::unique_ptr<Font> font)
    : width_(width), font_(std::move(font)) {
  for (const MenuPopupDescription& p : popups) {
    Popup popup;
    popup.label = p.text;
    for (const MenuItemDescription& item : p.items)
      popup.items.push_back(Item{item.text, item.command});
    popups_.push_back(std::move(popup));
  }
  // Comes last because it measures the stored labels with font_.
  layout();
}

void MenuBar::layout() {
  int x = 0;
  for (Popup& p : popups_) {
    p.left = x;
    // Titles touch: a label 30 pixels wide at x = 0 spans 0 to 44, and the next starts at 44.
    p.right = x + kTitlePad + textWidth(*font_, p.label) + kTitlePad;
    x = p.right;
  }
}

bool MenuBar::setItemText(int command, const std::string& text) {
  for (Popup& p : popups_) {
    for (Item& item : p.items) {
      // The first match wins; a later item with the same command keeps its text.
      if (item.command == command) {
        item.label = text;
        return true;
      }
    }
  }
  return false;
}

std::string MenuBar::itemText(int command) const {
  for (const Popup& p : popups_)
    for (const Item& item : p.items)
      if (item.command == command) return item.label;
  return {};
}

int MenuBar::itemCount(int popup) const {
  // A popup out of range counts as empty, which spares itemCommand and the item loops a check of
  // their own.
  return popup >= 0 && popup < popupCount() ? static_cast<int>(popups_[popup].items.size()) : 0;
}

int MenuBar::itemCommand(int popup, int item) const {
  if (item < 0 || item >= itemCount(popup)) return 0;
  return popups_[popup].items[item].command;
}

const std::string& MenuBar::popupTitle(int popup) const {
  // The index must be in range; it is not checked here.
  return popups_[popup].label;
}

int MenuBar::popupAt(int x, int y) const {
  if (y < 0 || y >= kHeight) return -1;
  for (int p = 0; p < popupCount(); ++p)
    if (x >= popups_[p].left && x < popups_[p].right) return p;
  return -1;
}

int MenuBar::popupWithMnemonic(char key) const {
  // tolower is undefined for negative values, hence the detour through unsigned char.
  key = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
  for (int p = 0; p < popupCount(); ++p)
    if (key != 0 && mnemonicOf(popups_[p].label) == key) return p;
  return -1;
}

int MenuBar::itemWithMnemonic(int popup, char key) const {
  key = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
  for (int i = 0; i < itemCount(popup); ++i)
    if (key != 0 && mnemonicOf(popups_[popup].items[i].label) == key) return i;
  return -1;
}

WinRect MenuBar::dropDownRect(int popup) const {
  if (popup < 0 || popup >= popupCount()) return {};
  const Popup& p = popups_[popup];
  int widest = 0;
  for (const Item& item : p.items) widest = std::max(widest, textWidth(*font_, item.label));
  int w = std::max(kMinDropWidth, kItemLeft + widest + kItemRight);
  // Slides left to stay inside the strip: with w = 120 and width_ = 300, a title at 250 drops at
  // 180. A list wider than the strip starts at 0.
  int left = std::min(p.left, std::max(0, width_ - w));
  // The 4 is a two-pixel margin above and below the rows; three items end at 20 + 4 + 66 = 90.
  return WinRect{left, kHeight, left + w,
                 kHeight + 4 + static_cast<int>(p.items.size()) * kItemHeight};
}

int MenuBar::itemAt(int popup, int x, int y) const {
  WinRect r = dropDownRect(popup);
  if (x < r.left + 2 || x >= r.right - 2 || y < r.top + 2 || y >= r.bottom - 2) return -1;
  // With the list's top at 20, y = 43 gives 21 / 22 = 0 and y = 44 gives row 1.
  int item = (y - r.top - 2) / kItemHeight;
  return item < itemCount(popup) ? item : -1;
}

void MenuBar::drawStrip(Canvas& canvas, int openPopup) const {
  fillRect(canvas, WinRect{0, 0, canvas.width(), kHeight}, kBar);
  fillRect(canvas, WinRect{0, kHeight - 1, canvas.width(), kHeight}, kBarEdge);
  int textTop = (kHeight - font_->cellHeight()) / 2;
  for (int p = 0; p < popupCount(); ++p) {
    // Stops one pixel short so the highlight leaves the strip's bottom edge line visible.
    WinRect title{popups_[p].left, 0, popups_[p].right, kHeight - 1};
    if (p == openPopup) {
      fillRect(canvas, title, kTitleOpen);
      frameRect(canvas, title, kTitleOpenEdge);
    }
    canvas.drawText(*font_, popups_[p].label,
                    WinRect{title.left + kTitlePad, textTop, title.right, kHeight}, kText, DT_LEFT);
  }
}

void MenuBar::drawDropDown(Canvas& canvas, int popup, int hotItem) const {
  WinRect all{0, 0, canvas.width(), canvas.height()};
  fillRect(canvas, all, kDropFace);
  frameRect(canvas, all, kDropEdge);
  int textTop = (kItemHeight - font_->cellHeight()) / 2;
  for (int i = 0; i < itemCount(popup); ++i) {
    // Counted from the canvas's own corner, not the strip's, with the margin itemAt assumes: row 1
    // covers y = 24 to 45.
    WinRect row{2, 2 + i * kItemHeight, canvas.width() - 2, 2 + (i + 1) * kItemHeight};
    if (i == hotItem) {
      fillRect(canvas, row, kHot);
    }
    canvas.drawText(*font_, popups_[popup].items[i].label,
                    WinRect{row.left + kItemLeft, row.top + textTop, row.right, row.bottom}, kText,
                    DT_LEFT);
  }
}
