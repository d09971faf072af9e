/*
 * Works out the box's geometry once, in the constructor, and paints from it on each draw: dialog
 * units become pixels, the body text is wrapped to its rectangle's width, and the icon is blended
 * straight into the canvas's memory. The layout and the font are held by reference, so both must
 * outlive the box. Drawing changes no member; the pressed look of the button comes in as an
 * argument.
 */
#include "platform/software/drawn_window/about_box.h"

#include <algorithm>
#include <cmath>

#include "platform/software/canvas/pixel_blend.h"
#include "platform/software/canvas/software_canvas.h"
#include "platform/software/drawn_window/ui_text.h"

namespace {
const Colour kFace = rgb(240, 240, 240);
const Colour kText = rgb(0, 0, 0);
const Colour kButtonFace = rgb(225, 225, 225);
const Colour kButtonPressed = rgb(204, 228, 247);
const Colour kButtonEdge = rgb(173, 173, 173);
const Colour kDefaultEdge = rgb(0, 120, 215);

// Blends an ARGB icon over what the canvas holds; alpha 0 leaves it alone.
void drawIcon(SoftwareCanvas& canvas, const IconImage& icon, int x0, int y0) {
  for (int y = 0; y < icon.height; ++y) {
    int cy = y0 + y;
    // The pixels are written directly and not through a drawing call, so rows and columns off the
    // surface have to be skipped here; an icon partly outside loses just those pixels.
    if (cy < 0 || cy >= canvas.height()) continue;
    for (int x = 0; x < icon.width; ++x) {
      int cx = x0 + x;
      if (cx < 0 || cx >= canvas.width()) continue;
      std::uint32_t src = icon.pixels[y * icon.width + x];
      std::uint32_t a = src >> 24;
      if (a == 0) continue;
      std::uint32_t& dst = canvas.pixels()[cy * canvas.width() + cx];
      dst = pixel_blend::mix(dst, src, a);
    }
  }
}
}  // namespace

AboutBox::AboutBox(const AboutBoxDescription& layout, const Font& font, const IconImage& icon)
    : layout_(layout), font_(font), icon_(icon) {
  // The template's own position is dropped, so the box starts at (0, 0) and the other rectangles
  // count from its corner.
  size_ = toPixels(DialogRect{0, 0, layout_.box.width, layout_.box.height});
  ok_ = toPixels(layout_.okButton);
  bodyLines_ = wrapText(font_, layout_.body, toPixels(layout_.bodyText).width());
}

HalfOpenRect AboutBox::toPixels(const DialogRect& r) {
  // Position and size are rounded separately, which gives equal sizes equal pixels wherever they
  // lie. With x = 2 and width = 2, left is 4 and right is 8, though 4 units rounded in one go
  // would be 7.
  auto px = [](int units, double scale) { return static_cast<int>(std::lround(units * scale)); };
  int left = px(r.x, kUnitX), top = px(r.y, kUnitY);
  return HalfOpenRect{left, top, left + px(r.width, kUnitX), top + px(r.height, kUnitY)};
}

void AboutBox::draw(Canvas& canvas, bool pressed) const {
  fillRect(canvas, HalfOpenRect{0, 0, canvas.width(), canvas.height()}, kFace);
  // A thin edge of our own, so the box stands out even where no window
  // manager frames it.
  frameRect(canvas, HalfOpenRect{0, 0, canvas.width(), canvas.height()}, kButtonEdge);

  HalfOpenRect iconRect = toPixels(layout_.icon);
  // The blend needs the pixels themselves, so on another kind of canvas the box is drawn without
  // its icon.
  auto* software = dynamic_cast<SoftwareCanvas*>(&canvas);
  if (icon_.pixels && software) drawIcon(*software, icon_, iconRect.left, iconRect.top);

  int line = font_.cellHeight();
  HalfOpenRect name = toPixels(layout_.nameText);
  canvas.drawText(font_, layout_.name, name, kText, DT_CENTER);

  HalfOpenRect body = toPixels(layout_.bodyText);
  for (std::size_t i = 0; i < bodyLines_.size(); ++i) {
    HalfOpenRect r{body.left, body.top + static_cast<int>(i) * line, body.right,
                   body.top + static_cast<int>(i + 1) * line};
    // Lines that start below the body rectangle are dropped and the last one is cut to fit. With
    // 15-pixel lines in a body 40 high, the third line keeps 10 pixels and a fourth, at 45, is not
    // drawn.
    if (r.top >= body.bottom) break;
    r.bottom = std::min(r.bottom, body.bottom);
    canvas.drawText(font_, bodyLines_[i], r, kText, DT_LEFT);
  }

  fillRect(canvas, ok_, pressed ? kButtonPressed : kButtonFace);
  frameRect(canvas, ok_, kDefaultEdge);
  // A second ring one pixel further in; while pressed it takes the outer ring's colour, so the
  // edge looks two pixels thick.
  frameRect(canvas, HalfOpenRect{ok_.left + 1, ok_.top + 1, ok_.right - 1, ok_.bottom - 1},
            pressed ? kDefaultEdge : kButtonEdge);
  int textTop = ok_.top + (ok_.height() - line) / 2;
  canvas.drawText(font_, layout_.okText, HalfOpenRect{ok_.left, textTop, ok_.right, ok_.bottom},
                  kText, DT_CENTER);
}
