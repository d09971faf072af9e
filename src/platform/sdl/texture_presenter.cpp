// Presenting through an SDL renderer: the picture lives in a streaming
// texture at scale 1, changed rectangles go into it with SDL_UpdateTexture,
// and every show draws it whole at the view's scale and place with
// nearest-pixel sampling (so each game pixel is a square block, as our own
// scaler makes it) over black. What the CPU copies does not grow with the
// scale; the scaling is the GPU's.
#include <algorithm>

#include "platform/sdl/presenter.h"

namespace {

class TexturePresenter final : public Presenter {
 public:
  TexturePresenter(SDL_Renderer* renderer, SDL_Texture* texture, const GameView& view, int width,
                   int height)
      : renderer_(renderer), texture_(texture), view_(view), width_(width), height_(height) {}

  ~TexturePresenter() override {
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
  }

  // Every show clears and draws the whole window: a renderer's back buffer
  // holds nothing worth keeping after a present.
  void clear() override {}

  void draw(const std::uint32_t* pixels, int pitch, const HalfOpenRect& rect, int areaX,
            int areaY) override {
    // Clipped to the picture, as the surface clips to the window.
    const int left = std::max(rect.left, -areaX), top = std::max(rect.top, -areaY);
    const int right = std::min(rect.right, width_ - areaX);
    const int bottom = std::min(rect.bottom, height_ - areaY);
    if (left >= right || top >= bottom) return;
    const SDL_Rect to{areaX + left, areaY + top, right - left, bottom - top};
    SDL_UpdateTexture(texture_, &to, pixels + static_cast<std::ptrdiff_t>(top) * pitch + left,
                      pitch * 4);
    drawnSinceShow_ = true;
  }

  void showDrawn() override {
    if (drawnSinceShow_) showAll();
  }

  void showAll() override {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect to{view_.left, view_.top, width_ * view_.scale, height_ * view_.scale};
    SDL_RenderCopy(renderer_, texture_, nullptr, &to);
    SDL_RenderPresent(renderer_);
    drawnSinceShow_ = false;
  }

  std::string name() const override {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return "an SDL renderer";
    return std::string("the ") + info.name + " renderer";
  }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  const GameView& view_;
  int width_;
  int height_;
  bool drawnSinceShow_ = false;
};

}  // namespace

Uint32 rendererWindowFlags() {
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool openGl = !driver || !*driver || SDL_strncasecmp(driver, "opengl", 6) == 0;
  return openGl ? SDL_WINDOW_OPENGL : 0;
}

std::unique_ptr<Presenter> makeTexturePresenter(SDL_Window* window, const GameView& view,
                                                int areaWidth, int areaHeight, bool onlyAccelerated,
                                                std::string& error) {
  // No vsync: the game paces its own frames, and a present must not wait.
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, onlyAccelerated ? SDL_RENDERER_ACCELERATED : 0);
  if (!renderer) {
    error = std::string("no renderer: ") + SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info;
  if (onlyAccelerated &&
      (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED) ||
       SDL_strcmp(info.name, "software") == 0)) {
    error = "no accelerated renderer";
    SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                           SDL_TEXTUREACCESS_STREAMING, areaWidth, areaHeight);
  if (!texture) {
    error = std::string("no texture: ") + SDL_GetError();
    SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  return std::make_unique<TexturePresenter>(renderer, texture, view, areaWidth, areaHeight);
}
