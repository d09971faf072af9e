// Presenting through an SDL renderer: the picture lives in a streaming
// texture at scale 1, changed rectangles go into it with SDL_UpdateTexture,
// and every show draws it whole at the view's scale and place with
// nearest-pixel sampling (so each game pixel is a square block, as our own
// scaler makes it) over black. What the CPU copies does not grow with the
// scale; the scaling is the GPU's. A sharp view draws the texture whole at
// the view's whole scale into a second texture, nearest-pixel, and that one
// smoothly (linear sampling) to the view's size.
#include <algorithm>

#include "platform/sdl/presenter.h"

namespace {

class TexturePresenter final : public Presenter {
 public:
  TexturePresenter(SDL_Renderer* renderer, SDL_Texture* texture, const ViewTransform& view,
                   int width, int height)
      : renderer_(renderer), texture_(texture), view_(view), width_(width), height_(height) {}

  ~TexturePresenter() override {
    if (upscaled_) SDL_DestroyTexture(upscaled_);
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
  }

  // Every show clears and draws the whole window: a renderer's back buffer
  // holds nothing worth keeping after a present.
  void clear() override {}

  void draw(const std::uint32_t* pixels, int pitch, const HalfOpenRect& rect, int areaX,
            int areaY) override {
    // Clipped to the view's area, as the surface clips to the window.
    const int left = std::max(rect.left, -areaX), top = std::max(rect.top, -areaY);
    const int right = std::min(rect.right, std::min(width_, view_.areaWidth) - areaX);
    const int bottom = std::min(rect.bottom, std::min(height_, view_.areaHeight) - areaY);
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
    const SDL_Rect area{0, 0, view_.areaWidth, view_.areaHeight};
    const SDL_Rect to{view_.left, view_.top, view_.width, view_.height};
    SDL_Texture* upscaled = view_.isWholeScale() ? nullptr : upscaledTexture();
    if (upscaled) {
      SDL_SetRenderTarget(renderer_, upscaled);
      SDL_RenderCopy(renderer_, texture_, &area, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, upscaled, nullptr, &to);
    } else {
      SDL_RenderCopy(renderer_, texture_, &area, &to);
    }
    SDL_RenderPresent(renderer_);
    drawnSinceShow_ = false;
  }

  std::string name() const override {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return "an SDL renderer";
    return std::string("the ") + info.name + " renderer";
  }

 private:
  // The area at the view's whole scale, made again when that size changes;
  // null where the renderer cannot draw into a texture.
  SDL_Texture* upscaledTexture() {
    const int w = view_.areaWidth * view_.scale, h = view_.areaHeight * view_.scale;
    if (upscaled_ && upscaledW_ == w && upscaledH_ == h) return upscaled_;
    if (upscaled_) SDL_DestroyTexture(upscaled_);
    upscaled_ = nullptr;
    if (!SDL_RenderTargetSupported(renderer_)) return nullptr;
    upscaled_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!upscaled_) return nullptr;
    SDL_SetTextureScaleMode(upscaled_, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(upscaled_, SDL_BLENDMODE_NONE);
    upscaledW_ = w;
    upscaledH_ = h;
    return upscaled_;
  }

  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  const ViewTransform& view_;
  int width_;
  int height_;
  bool drawnSinceShow_ = false;
  SDL_Texture* upscaled_ = nullptr;
  int upscaledW_ = 0;
  int upscaledH_ = 0;
};

}  // namespace

Uint32 rendererWindowFlags() {
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool openGl = !driver || !*driver || SDL_strncasecmp(driver, "opengl", 6) == 0;
  return openGl ? SDL_WINDOW_OPENGL : 0;
}

std::unique_ptr<Presenter> makeTexturePresenter(SDL_Window* window, const ViewTransform& view,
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
