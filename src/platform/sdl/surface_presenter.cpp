// Presenting through the window surface: the picture is scaled by our own
// blit into SDL's framebuffer for the window (the native X11 one, see
// openWindow) and only the rectangles written are sent to the screen. Costs
// nothing on the GPU and little on the CPU at the scales a desktop uses.
#include <vector>

#include "platform/sdl/presenter.h"
#include "platform/sdl/sdl_blit.h"

namespace {

class SurfacePresenter final : public Presenter {
 public:
  SurfacePresenter(SDL_Window* window, const GameView& view) : window_(window), view_(view) {}

  void clear() override {
    if (SDL_Surface* surface = SDL_GetWindowSurface(window_))
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }

  void draw(const std::uint32_t* pixels, int pitch, const HalfOpenRect& rect, int areaX,
            int areaY) override {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    const SDL_Rect r = blitScaled(surface, pixels, pitch, rect, view_.left + areaX * view_.scale,
                                  view_.top + areaY * view_.scale, view_.scale);
    if (r.w > 0) drawn_.push_back(r);
  }

  void showDrawn() override {
    if (!drawn_.empty())
      SDL_UpdateWindowSurfaceRects(window_, drawn_.data(), static_cast<int>(drawn_.size()));
    drawn_.clear();
  }

  void showAll() override {
    SDL_UpdateWindowSurface(window_);
    drawn_.clear();
  }

  std::string name() const override { return "the window surface"; }

 private:
  SDL_Window* window_;
  const GameView& view_;
  std::vector<SDL_Rect> drawn_;  // window pixels written since the last show
};

}  // namespace

std::unique_ptr<Presenter> makeSurfacePresenter(SDL_Window* window, const GameView& view) {
  if (!SDL_GetWindowSurface(window)) return nullptr;
  return std::make_unique<SurfacePresenter>(window, view);
}
