/*
 * Measures the titles once, in the constructor, and uses those spans to place drop-downs, answer
 * hit tests and draw the strip. Hit tests and dropDownRect work in the window picture's
 * coordinates, while drawDropDown paints a canvas of its own that starts at (0, 0). The two-pixel
 * margin around the items is therefore written into dropDownRect, itemAt and drawDropDown alike,
 * and the three must change together or clicks will miss the rows shown.
 */
#include "platform/software/drawn_window/menu_bar.h"

#include <algorithm>

#include "platform/software/drawn_window/ui_text.h"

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
    : model_(popups), width_(width), font_(std::move(font)) {
  int x = 0;
  for (const MenuPopupDescription& p : popups) {
    // Each span starts where the last one ended, so the titles leave no gap: a first text 30
    // pixels wide takes 0 to 44, and the next title begins at 44.
    int right = x + kTitlePad + textWidth(*font_, p.text) + kTitlePad;
    titles_.push_back(Span{x, right});
    x = right;
  }
}

int MenuBar::popupAt(int x, int y) const {
  if (y < 0 || y >= kHeight) return -1;
  for (int p = 0; p < static_cast<int>(titles_.size()); ++p)
    if (x >= titles_[p].left && x < titles_[p].right) return p;
  return -1;
}

HalfOpenRect MenuBar::dropDownRect(int popup) const {
  // With no popup open the rectangle is empty, so itemAt finds no item and hitAt reports the point
  // as outside.
  if (popup < 0 || popup >= model_.popupCount()) return {};
  int count = model_.itemCount(popup);
  int widest = 0;
  for (int i = 0; i < count; ++i)
    widest = std::max(widest, textWidth(*font_, model_.itemLabel(popup, i)));
  // Measured afresh on each call, because item texts can change. A widest label of 60 pixels needs
  // 112 and gets the minimum of 120; one of 100 gets 152.
  int w = std::max(kMinDropWidth, kItemLeft + widest + kItemRight);
  // Slides the drop-down left to keep it within the bar: 152 wide under a title at 200 in a
  // 300-pixel window, it starts at 148. If it is wider than the window it starts at 0.
  int left = std::min(titles_[popup].left, std::max(0, width_ - w));
  return HalfOpenRect{left, kHeight, left + w, kHeight + 4 + count * kItemHeight};
}

int MenuBar::itemAt(int popup, int x, int y) const {
  HalfOpenRect r = dropDownRect(popup);
  // The margin is ruled out before the division, which rounds toward zero and would count a point
  // just above the first row as item 0.
  if (x < r.left + 2 || x >= r.right - 2 || y < r.top + 2 || y >= r.bottom - 2) return -1;
  int item = (y - r.top - 2) / kItemHeight;
  return item < model_.itemCount(popup) ? item : -1;
}

MenuHit MenuBar::hitAt(int x, int y, int openPopup) const {
  HalfOpenRect d = dropDownRect(openPopup);
  bool inside = x >= d.left && x < d.right && y >= d.top && y < d.bottom;
  // Being inside is reported apart from the item, since a point on the margin is within the
  // drop-down yet on no item.
  return MenuHit{popupAt(x, y), itemAt(openPopup, x, y), inside};
}

void MenuBar::drawStrip(Canvas& canvas, int openPopup) const {
  fillRect(canvas, HalfOpenRect{0, 0, canvas.width(), kHeight}, kBar);
  fillRect(canvas, HalfOpenRect{0, kHeight - 1, canvas.width(), kHeight}, kBarEdge);
  int textTop = (kHeight - font_->cellHeight()) / 2;
  for (int p = 0; p < model_.popupCount(); ++p) {
    // Titles stop one row short of the strip's height, so an open title's highlight leaves the
    // bottom edge line visible.
    HalfOpenRect title{titles_[p].left, 0, titles_[p].right, kHeight - 1};
    if (p == openPopup) {
      fillRect(canvas, title, kTitleOpen);
      frameRect(canvas, title, kTitleOpenEdge);
    }
    canvas.drawText(*font_, model_.popupTitle(p),
                    HalfOpenRect{title.left + kTitlePad, textTop, title.right, kHeight}, kText,
                    DT_LEFT);
  }
}

void MenuBar::drawDropDown(Canvas& canvas, int popup, int hotItem) const {
  HalfOpenRect all{0, 0, canvas.width(), canvas.height()};
  fillRect(canvas, all, kDropFace);
  frameRect(canvas, all, kDropEdge);
  int textTop = (kItemHeight - font_->cellHeight()) / 2;
  for (int i = 0; i < model_.itemCount(popup); ++i) {
    // The row spans the canvas between its side margins, so the canvas should have the size
    // dropDownRect gives for this popup.
    HalfOpenRect row{2, 2 + i * kItemHeight, canvas.width() - 2, 2 + (i + 1) * kItemHeight};
    // A hotItem of -1 matches no row, which leaves the whole list plain.
    if (i == hotItem) {
      fillRect(canvas, row, kHot);
    }
    canvas.drawText(*font_, model_.itemLabel(popup, i),
                    HalfOpenRect{row.left + kItemLeft, row.top + textTop, row.right, row.bottom},
                    kText, DT_LEFT);
  }
}
