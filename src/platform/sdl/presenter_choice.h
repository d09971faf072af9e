// Which presenter the window gets, from KEMBRIK_RENDERER:
//   auto (the default)  the GPU renderer where OpenGL runs on a real GPU,
//                       else the window surface;
//   software            the window surface and our own scaler, always;
//   gpu                 whatever renderer SDL gives (SDL_RENDER_DRIVER picks
//                       one), even a software one.
// Whichever is tried, the window surface is what is left when it fails.
#pragma once

#include <string>

enum class PresenterChoice { Auto, Software, Gpu };

// The choice a value of KEMBRIK_RENDERER names (null or empty: auto); false
// for a value that names none, which leaves choice at auto.
bool parsePresenterChoice(const char* text, PresenterChoice& choice);

// KEMBRIK_RENDERER's choice; a value that names none is told on stderr.
PresenterChoice presenterChoiceFromEnvironment();

// Whether an OpenGL renderer string is a rasteriser on the CPU (Mesa's
// llvmpipe, softpipe and swrast, as under Xvfb or in a virtual machine).
bool isSoftwareRasteriser(const std::string& glRenderer);

// OpenGL's renderer string (GL_RENDERER) here, from a hidden window's
// context; empty when there is no OpenGL. SDL video must be initialised.
std::string openGlRenderer();

// Whether OpenGL draws on a GPU here: false without a GPU's device node
// (Linux's /dev/dri, NVIDIA's /dev/nvidia0), else openGlRenderer() is asked
// (false when there is no OpenGL at all). Where
// the machine has a GPU but the display has none (Xvfb, a remote X server)
// the answer is llvmpipe, whose driver then stays loaded.
bool openGlHasGpu();
