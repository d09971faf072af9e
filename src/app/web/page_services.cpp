/*
 * Shows the About box as a page element and tracks it in about_, which is non-null while the box
 * is open. Taps and keys from the page's script are fed to the tracker. After each, a finished
 * tracker is dropped and the element hidden.
 */
#include "app/web/page_services.h"

#include <emscripten.h>

#include "app/web/page.h"
#include "resources/game_window.h"
#include "shell/shell.h"

namespace {

// The texts are the game's bytes (code page 1252, here all ASCII).
EM_JS(void, jsShowAbout, (const char* title, const char* name, const char* body, const char* ok), {
  kembrikPage.showAbout(UTF8ToString(title), UTF8ToString(name), UTF8ToString(body),
                        UTF8ToString(ok));
});
EM_JS(void, jsHideAbout, (), { kembrikPage.hideAbout(); });

}  // namespace

void PageServices::showAboutBox() {
  if (windowDestroyed() || about_) return;
  const AboutBoxDescription box = gameWindow().about;
  jsShowAbout(box.title.c_str(), box.name.c_str(), box.body.c_str(), box.okText.c_str());
  about_ = std::make_unique<AboutBoxTracker>(aboutDialogProc);
  closeAboutIfDone();
}

void PageServices::aboutOk() {
  if (!about_) return;
  // One tap is a whole click, so done() is checked only after both press and release.
  about_->pointerPressed(true, true);
  about_->pointerReleased(true, true);
  closeAboutIfDone();
}

void PageServices::aboutKey(bool down, int vk) {
  if (!about_) return;
  if (down) {
    about_->keyPressed(vk);
  } else {
    about_->keyReleased(vk);
  }
  closeAboutIfDone();
}

void PageServices::closeAboutIfDone() {
  if (!about_ || !about_->done()) return;
  // Cleared first, so aboutOpen() is already false when the page's script runs.
  about_.reset();
  jsHideAbout();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kembrik_about_ok() {
  page->services.aboutOk();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kembrik_about_key(int down, int vk) {
  page->services.aboutKey(down != 0, vk);
}
