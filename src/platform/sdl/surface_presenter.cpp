// Presenting through the window surface: the picture is scaled by our own
// blit into SDL's framebuffer for the window (the native X11 one, see
// openWindow) and only the rectangles written are sent to the screen. Costs
// nothing on the GPU and little on the CPU at the scales a desktop uses.
//
// A whole scale blits each rectangle straight from the pixels given. A sharp
// view mixes neighbouring game pixels at their edges, which may lie in the
// menu strip's picture and the client area's, so its rectangles are first
// copied into one picture of the whole area and scaled from there.
#include <algorithm>
#include <vector>

#include "platform/sdl/presenter.h"
#include "platform/sdl/sdl_blit.h"
#include "platform/software/scaling/sharp_scaler.h"

namespace {

bool isDirect(const SDL_Surface* s) {
  return s->format->format == SDL_PIXELFORMAT_RGB888 ||
         s->format->format == SDL_PIXELFORMAT_ARGB8888;
}

class SurfacePresenter final : public Presenter {
 public:
  SurfacePresenter(SDL_Window* window, const ViewTransform& view) : window_(window), view_(view) {}

  void clear() override {
    if (SDL_Surface* surface = SDL_GetWindowSurface(window_))
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }

  void draw(const std::uint32_t* pixels, int pitch, const HalfOpenRect& rect, int areaX,
            int areaY) override {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    if (view_.mode == ScalingMode::Sharp)
      return drawSharp(surface, pixels, pitch, rect, areaX, areaY);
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
  void drawSharp(SDL_Surface* surface, const std::uint32_t* pixels, int pitch,
                 const HalfOpenRect& rect, int areaX, int areaY);

  SDL_Window* window_;
  const ViewTransform& view_;
  std::vector<SDL_Rect> drawn_;  // window pixels written since the last show
  SharpScaler scaler_;
  std::vector<std::uint32_t> area_;     // the whole area's picture, for a sharp view
  std::vector<std::uint32_t> scratch_;  // a window's worth, for a surface of another format
};

void SurfacePresenter::drawSharp(SDL_Surface* surface, const std::uint32_t* pixels, int pitch,
                                 const HalfOpenRect& rect, int areaX, int areaY) {
  const int w = view_.areaWidth, h = view_.areaHeight;
  area_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  const HalfOpenRect into = intersect(
      HalfOpenRect{areaX + rect.left, areaY + rect.top, areaX + rect.right, areaY + rect.bottom},
      HalfOpenRect{0, 0, w, h});
  if (isEmpty(into)) return;
  for (int y = into.top; y < into.bottom; ++y) {
    const std::uint32_t* from =
        pixels + static_cast<std::ptrdiff_t>(y - areaY) * pitch + (into.left - areaX);
    std::copy(from, from + into.width(),
              area_.data() + static_cast<std::ptrdiff_t>(y) * w + into.left);
  }
  scaler_.prepare(view_);
  const HalfOpenRect want = view_.windowRect(into);
  const bool direct = isDirect(surface);
  const std::uint32_t alpha = surface->format->format == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  HalfOpenRect r;
  if (direct) {
    r = scaler_.scale(area_.data(), w, want, static_cast<std::uint32_t*>(surface->pixels),
                      surface->pitch / 4, surface->w, surface->h, alpha);
  } else {
    scratch_.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
    r = scaler_.scale(area_.data(), w, want, scratch_.data(), surface->w, surface->w, surface->h,
                      0);
    if (!isEmpty(r)) {
      const std::uint32_t* from =
          scratch_.data() + static_cast<std::ptrdiff_t>(r.top) * surface->w + r.left;
      auto* to = static_cast<std::uint8_t*>(surface->pixels) + r.top * surface->pitch +
                 r.left * surface->format->BytesPerPixel;
      SDL_ConvertPixels(r.width(), r.height(), SDL_PIXELFORMAT_RGB888, from, surface->w * 4,
                        surface->format->format, to, surface->pitch);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (!isEmpty(r)) drawn_.push_back(SDL_Rect{r.left, r.top, r.width(), r.height()});
}

}  // namespace

std::unique_ptr<Presenter> makeSurfacePresenter(SDL_Window* window, const ViewTransform& view) {
  if (!SDL_GetWindowSurface(window)) return nullptr;
  return std::make_unique<SurfacePresenter>(window, view);
}
