// The About dialog's face, laid out from its dialog-unit template and drawn by
// us: icon, the centred name lines, the word-wrapped paragraphs and the OK
// button. Pixels are at scale 1; the window blows them up like the game.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/window_description.h"

class AboutBox {
 public:
  // Pixels per dialog unit for the dialog's 8-point font.
  static constexpr double kUnitX = 1.75;
  static constexpr double kUnitY = 2.0;

  // font: the menu bar's, which the box draws with while it is open; icon
  // with pixels.
  AboutBox(const AboutBoxDescription& layout, const Font& font, const IconImage& icon);

  static HalfOpenRect toPixels(const DialogRect& r);
  int width() const { return size_.width(); }
  int height() const { return size_.height(); }
  const HalfOpenRect& okButton() const { return ok_; }

  // pressed: the OK button is held down under the mouse.
  void draw(Canvas& canvas, bool pressed) const;

 private:
  const AboutBoxDescription& layout_;
  const Font& font_;
  IconImage icon_;
  HalfOpenRect size_;
  HalfOpenRect ok_;
  std::vector<std::string> bodyLines_;
};
