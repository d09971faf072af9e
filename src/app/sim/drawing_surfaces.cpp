#include "app/sim/drawing_surfaces.h"

#ifdef _WIN32
#include "platform/win32/gdi_canvas.h"
#endif

namespace {

// A font no canvas has glyphs for: every text is left out, and nothing else
// about the frame changes (texts are laid out by their rectangles alone).
class UndrawnFont : public Font {
 public:
  explicit UndrawnFont(int height) : height_(height) {}
  int cellHeight() const override { return height_; }

 private:
  int height_;
};

}  // namespace

bool drawingSurfaces(const SimOptions& options, HeadlessServices::Surfaces& out,
                     std::string& error) {
  out = {};
  if (options.canvas == "gdi") {
#ifdef _WIN32
    out.canvas = [](int width, int height) -> std::unique_ptr<Canvas> {
      return std::make_unique<GdiCanvas>(nullptr, width, height);
    };
    out.font = [](const char* face, int height) -> std::unique_ptr<Font> {
      return std::make_unique<GdiFont>(face, height);
    };
#else
    error = "--canvas gdi draws with Windows' GDI, which only kembrik-sim.exe has";
    return false;
#endif
  }
  if (options.noText) {
    out.font = [](const char*, int height) -> std::unique_ptr<Font> {
      return std::make_unique<UndrawnFont>(height);
    };
  }
  return true;
}
