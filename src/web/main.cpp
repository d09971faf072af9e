// The game in a browser tab. The page's script (page.js) calls in: main makes
// the window and starts the shell; then kembrik_tick on the browser's timers
// delivers the waiting messages and runs a frame whenever one is due, and
// returns how long the page may wait before the next tick. With a fixed clock
// (the page's test hook, ?clock=MS) no timer runs: kembrik_step runs frames
// back to back on the runner's virtual clock and keeps the runner's trace.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/game_folders.h"
#include "platform/services.h"
#include "platform/web/web_services.h"
#include "play/primary_mode.h"
#include "resources/game_window.h"
#include "shell/mode_stack.h"
#include "shell/shell.h"
#include "shell/shell_globals.h"
#include "sim/trace.h"
#include "web/browser_storage.h"
#include "web/scripted_set_up.h"

namespace {

// The settings file in the virtual file system's root, beside the art and
// hiscores.dat; both survive a reload through the browser's storage.
constexpr const char* kSettingsPath = "/settings.ini";
constexpr const char* kHiscoresPath = "/hiscores.dat";

struct Page {
  WebServices services{gameWindow(), kSettingsPath};
  BrowserStorage storage{{kSettingsPath, kHiscoresPath}};
  FrameSchedule schedule;
  std::optional<std::uint32_t> fixedStart;
  int frame = 0;
  std::string trace;
  ScriptedSetUp setUp;
};
Page* page = nullptr;

EM_JS(int, jsFixedClock, (), { return kembrikPage.fixedClock(); });
EM_JS(void, jsStarted, (bool fixed), { kembrikPage.started(fixed); });

void deliverMessages() {
  Message msg;
  while (!page->services.quitPosted() && page->services.peekMessage(msg)) dispatchMessage(msg);
}

bool standsStill() {
  return windowInactive || page->services.modal() || page->services.quitPosted();
}

}  // namespace

int main() {
  // The virtual file system starts with a umask that takes every permission
  // from new files (which could then not be read back); a login's usual one.
  ::umask(022);
  setGameFolders(GameFolders{});  // art and hiscores.dat in the current folder
  page = new Page;
  page->storage.restore();
  const int fixed = jsFixedClock();
  if (fixed >= 0) {
    page->fixedStart = static_cast<std::uint32_t>(fixed);
    page->services.setClock(page->fixedStart);
  }
  WebServices& web = page->services;
  web.openWindow();
  web.setWindowProc(windowProc);
  web.setAboutDialogProc(aboutDialogProc);
  installServices(&web);
  // The window is painted once when it is created, before the game exists.
  windowProc(Message{WM_PAINT, 0, 0});
  startShell();
  page->storage.sync();
  jsStarted(fixed >= 0);
  return 0;
}

// Milliseconds until the next tick, or -1 while nothing will be due until the
// page hears an event (the window inactive, a menu or box open, the game over).
extern "C" EMSCRIPTEN_KEEPALIVE int kembrik_tick() {
  WebServices& web = page->services;
  deliverMessages();
  std::uint32_t now = web.timeGetTime();
  if (!standsStill() && page->schedule.due(now)) {
    page->schedule.started(now);
    runFrame();
    web.takeSounds();
  }
  page->storage.sync();
  if (standsStill()) return -1;
  return static_cast<int>(page->schedule.waitMs(web.timeGetTime()));
}

// The test hook: n frames on the fixed clock, each after the messages waiting
// for it, each traced as the runner traces it.
extern "C" EMSCRIPTEN_KEEPALIVE void kembrik_step(int n) {
  if (!page->fixedStart) return;
  WebServices& web = page->services;
  for (int i = 0; i < n && !web.quitPosted(); ++i) {
    ++page->frame;
    const std::uint32_t clock =
        *page->fixedStart + FrameSchedule::kFrameMs * static_cast<std::uint32_t>(page->frame);
    web.setClock(clock);
    deliverMessages();
    page->setUp.apply(page->frame);
    if (!standsStill()) runFrame();
    appendTraceLine(page->trace, {page->frame, clock, web.takeSounds()},
                    dynamic_cast<PrimaryMode*>(currentMode));
    page->trace += '\n';
  }
  page->storage.sync();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* kembrik_trace() {
  return page->trace.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kembrik_post(int message, int wParam, int lParam) {
  page->services.post(static_cast<std::uint32_t>(message), static_cast<WParam>(wParam),
                      static_cast<LParam>(lParam));
}

// The test hook's scenario: the set-up lines of an input script, its text
// (NUL-ended) allocated by the page with malloc and freed here. Returns "" or
// what is wrong with the script.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kembrik_set_up(char* script) {
  static std::string error;
  error.clear();
  page->setUp.keep(script, error);
  std::free(script);
  return error.c_str();
}

// kind: 0 down, 1 move, 2 up; x, y in window pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void kembrik_pointer(int kind, int x, int y, int left, int shift,
                                                     int ctrl) {
  WebServices& web = page->services;
  if (kind == 0) web.pointerDown(x, y, left != 0, shift != 0, ctrl != 0);
  if (kind == 1) web.pointerMove(x, y, shift != 0, ctrl != 0);
  if (kind == 2) web.pointerUp(x, y, left != 0, shift != 0, ctrl != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void kembrik_key(int down, int vk, int character, int unshifted,
                                                 int alt, int ctrl, int repeat) {
  page->services.key(down != 0, vk, character, unshifted, alt != 0, ctrl != 0, repeat != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void kembrik_activate(int active) {
  page->services.activate(active != 0);
}
