// The About box as a modal dialog window of its own over the game window, with
// its own small event loop: nothing else runs until it is closed.
#include <cstdio>

#include "platform/sdl/about_box.h"
#include "platform/sdl/sdl_blit.h"
#include "platform/sdl/sdl_services.h"
#include "platform/sdl/window_icon.h"

void SdlServices::showAboutBox() {
  if (!window_ || windowDestroyed() || !menu_) return;
  const AboutBoxDescription& layout = description_.about;
  AboutBox box(layout, menu_->font(), largeIconOf(description_));
  SoftwareCanvas face(box.width(), box.height());

  // Dialog positions count from the owner's client area.
  int ownerX = 0, ownerY = 0;
  SDL_GetWindowPosition(window_, &ownerX, &ownerY);
  WinRect place = AboutBox::toPixels(layout.box);
  SDL_Window* dialog =
      SDL_CreateWindow(layout.title.c_str(), ownerX + place.left * scale_,
                       ownerY + (MenuBar::kHeight + place.top) * scale_, box.width() * scale_,
                       box.height() * scale_, SDL_WINDOW_SHOWN | SDL_WINDOW_SKIP_TASKBAR);
  if (!dialog) {
    std::fprintf(stderr, "kembrik: cannot open the About box: %s\n", SDL_GetError());
    return;
  }
  Uint32 dialogId = SDL_GetWindowID(dialog);
  SDL_SetWindowModalFor(dialog, window_);
  SDL_RaiseWindow(dialog);
  SDL_SetWindowInputFocus(dialog);
  if (debugUi()) std::fprintf(stderr, "kembrik: about box open\n");

  bool pressed = false;
  auto show = [&]() {
    box.draw(face, pressed);
    SDL_Surface* surface = SDL_GetWindowSurface(dialog);
    if (!surface) return;
    blitScaled(surface, face.pixels(), face.width(), WinRect{0, 0, face.width(), face.height()}, 0,
               0, scale_);
    SDL_UpdateWindowSurface(dialog);
  };
  auto onOk = [&](int x, int y) {
    const WinRect& ok = box.okButton();
    x /= scale_;
    y /= scale_;
    return x >= ok.left && x < ok.right && y >= ok.top && y < ok.bottom;
  };

  int ended = 0;
  auto command = [&](int id) {
    if (aboutProc_) {
      aboutProc_(Message{WM_COMMAND, static_cast<WParam>(id), 0}, ended);
    } else {
      ended = id;
    }
  };
  if (aboutProc_) aboutProc_(Message{WM_INITDIALOG, 0, 0}, ended);
  show();

  SDL_Event e;
  bool quit = false;
  while (ended == 0 && SDL_WaitEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit = true;
        command(IDCANCEL);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID == dialogId) {
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED) show();
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) command(IDCANCEL);
        } else if (e.window.windowID == windowId_) {
          // The owner is disabled meanwhile: it only repaints. Its activation
          // changes still reach the game once the dialog is gone.
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED) presentAll();
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            post(WM_ACTIVATE, static_cast<WParam>(WA_ACTIVE), 0);
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            post(WM_ACTIVATE, static_cast<WParam>(WA_INACTIVE), 0);
        }
        break;
      case SDL_KEYDOWN: {
        SDL_Keycode sym = e.key.keysym.sym;
        if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER || sym == SDLK_SPACE) command(IDOK);
        if (sym == SDLK_ESCAPE) command(IDCANCEL);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.windowID == dialogId && e.button.button == SDL_BUTTON_LEFT &&
            onOk(e.button.x, e.button.y)) {
          pressed = true;
          show();
        }
        break;
      case SDL_MOUSEMOTION:
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && pressed) {
          pressed = false;
          if (e.button.windowID == dialogId && onOk(e.button.x, e.button.y))
            command(IDOK);
          else
            show();
        }
        break;
      default:
        break;
    }
  }
  if (debugUi()) std::fprintf(stderr, "kembrik: about box closed %d\n", ended);
  SDL_DestroyWindow(dialog);
  // Without a window manager the keyboard focus would stay nowhere.
  SDL_RaiseWindow(window_);
  SDL_SetWindowInputFocus(window_);
  presentAll();
  if (quit) {
    SDL_Event again{};
    again.type = SDL_QUIT;
    SDL_PushEvent(&again);
  }
}
