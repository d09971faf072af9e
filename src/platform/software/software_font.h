// Fonts rendered by FreeType, faces found through fontconfig ("Arial" resolves
// to Liberation Sans, "Verdana" to DejaVu Sans, or the closest installed sans).
#pragma once

#include <memory>

#include "platform/canvas.h"

// A font whose cell height (ascent + descent) is `height` pixels; never null:
// when no face can be loaded the font draws nothing and says so on stderr once.
std::unique_ptr<Font> createSoftwareFont(const char* face, int height);
