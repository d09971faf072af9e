// The software backend's fonts. Text is drawn the same from either glyph
// source; the build picks the one createSoftwareFont uses (KEMBRIK_BAKED_FONTS).
#pragma once

#include <memory>

#include "platform/canvas.h"

// A font whose cell height (ascent + descent) is `height` pixels; never null:
// when no face can be loaded the font draws nothing and says so on stderr once.
std::unique_ptr<Font> createSoftwareFont(const char* face, int height);

// Fonts rendered by FreeType, faces found through fontconfig ("Arial" resolves
// to Liberation Sans, "Verdana" to DejaVu Sans, or the closest installed sans).
// Built only where FreeType is installed (kembrik_freetype_glyphs).
std::unique_ptr<Font> createFreeTypeFont(const char* face, int height);

// Fonts drawn from the glyph tables baked into the build from the FreeType
// fonts above (kembrik_baked_glyphs): the game's fonts and the desktop
// window's only; any other family or height has no face and draws nothing.
std::unique_ptr<Font> createBakedFont(const char* face, int height);
