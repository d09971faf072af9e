// Text for a build without FreeType (the Windows cross builds, until they
// carry glyphs rendered on the host): fonts keep their cell heights, so layout
// is unchanged, and nothing is drawn. The game's rules never read pixels, so
// runs and their traces are the same as with text; screenshots are not.
#include <cstdio>

#include "platform/software/software_canvas.h"
#include "platform/software/software_font.h"

namespace {

class TextlessFont : public Font {
 public:
  explicit TextlessFont(int height) : height_(height) {}
  int cellHeight() const override { return height_; }

 private:
  int height_;
};

}  // namespace

std::unique_ptr<Font> createSoftwareFont(const char* face, int height) {
  static bool told = false;
  if (!told) {
    std::fprintf(stderr, "kembrik: built without FreeType; text will not be drawn\n");
    told = true;
  }
  (void)face;
  return std::make_unique<TextlessFont>(height);
}

void SoftwareCanvas::drawText(const Font&, std::string_view, const WinRect&, Colour, unsigned) {}
