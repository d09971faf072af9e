// How the game's picture (the menu strip over the client area, in picture
// pixels) reaches the window: through the window's surface with our own
// integer scaler, or through an SDL renderer that scales a texture of the
// picture on the GPU. Either way the picture stands at the window's view
// (view_transform.h: whole or sharp, centred, black around it) and only what
// changed is copied.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/software/scaling/view_transform.h"
#include "platform/win_types.h"

class Presenter {
 public:
  virtual ~Presenter() = default;

  // Black over the whole window, for the next showAll.
  virtual void clear() = 0;
  // Copies rect of pixels (XRGB8888, pitch in pixels) to the picture at
  // (areaX, areaY) + rect's top-left; what lies outside the view's area is
  // left out.
  virtual void draw(const std::uint32_t* pixels, int pitch, const HalfOpenRect& rect, int areaX,
                    int areaY) = 0;
  // Puts what was drawn since the last show on the screen: only those
  // rectangles, or the whole window.
  virtual void showDrawn() = 0;
  virtual void showAll() = 0;
  // What the choice line names: "the window surface", "the opengl renderer".
  virtual std::string name() const = 0;
};

// The window surface and our own scaler; null when the window has no surface.
// Both presenters read the view as it is at each call (it changes with the
// window's size), so it must outlive them.
std::unique_ptr<Presenter> makeSurfacePresenter(SDL_Window* window, const ViewTransform& view);

// The flags to create the window with when it is to get a renderer: SDL's
// OpenGL renderers (the default one included) otherwise make the window over
// again, as a new X window under the same title.
Uint32 rendererWindowFlags();

// An SDL renderer over a texture of the areaWidth x areaHeight picture; null
// with the reason in error when SDL gives none (or, with onlyAccelerated,
// none flagged accelerated that is not SDL's software rasteriser).
std::unique_ptr<Presenter> makeTexturePresenter(SDL_Window* window, const ViewTransform& view,
                                                int areaWidth, int areaHeight, bool onlyAccelerated,
                                                std::string& error);
