// The glyph source this build draws its text with: FreeType where it is
// installed, the baked tables where it is not (KEMBRIK_BAKED_FONTS, set by the
// build). Both give the same pixels.
#include "platform/software/canvas/software_font.h"

std::unique_ptr<Font> createSoftwareFont(const char* face, int height) {
#if KEMBRIK_BAKED_FONTS
  return createBakedFont(face, height);
#else
  return createFreeTypeFont(face, height);
#endif
}
