/*
 * Turns the canvas and text options into the factories that make the game's canvas and fonts,
 * leaving a factory empty where no option picks one.
 */
#include "app/sim/drawing_surfaces.h"

#ifdef _WIN32
#include "platform/win32/gdi_canvas.h"
#endif

bool drawingSurfaces(const SimOptions& options, HeadlessServices::Surfaces& out,
                     std::string& error) {
  out = {};
  if (options.canvas == "none") {
    out = HeadlessServices::unpainted();
    return true;
  }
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
  // Must follow the canvas choice, or the GDI branch would put its own font back; "none" has
  // already returned with this same font.
  if (options.noText) {
    out.font = HeadlessServices::unpainted().font;
  }
  return true;
}
