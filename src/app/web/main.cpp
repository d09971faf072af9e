// The game in a browser tab. The page's script (page.js) calls in: main makes
// the window and starts the shell; then kembrik_tick on the browser's timers
// delivers the waiting messages and runs a frame whenever one is due, and
// returns how long the page may wait before the next tick. The test build
// adds its hooks (test/test_hooks.cpp), which may start the game on a fixed
// clock and then run frames themselves.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/web/page.h"
#include "app/web/page_watch.h"
#include "platform/game_folders.h"
#include "platform/services.h"
#include "replay/recording_shelf.h"
#include "shell/mode_stack.h"
#include "shell/shell.h"
#include "shell/shell_globals.h"

namespace {

// The settings file in the virtual file system's root, beside the art and
// hiscores.dat; both survive a reload through the browser's storage.
constexpr const char* kSettingsPath = "/settings.ini";
constexpr const char* kHiscoresPath = "/hiscores.dat";

EM_JS(void, jsStarted, (bool fixed), { kembrikPage.started(fixed); });
// The board's start ticket the session starts up with (board.js): its clock,
// or -1 for none, and its text (malloc'd).
EM_JS(double, jsTicketClock, (), { return kembrikBoard.ticket().startClock; });
EM_JS(char*, jsTicketText, (), {
  const text = kembrikBoard.ticket().text;
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
EM_JS(void, jsStartClockAt, (double ms), { kembrikPage.startClockAt(ms); });

// A ticket's start clock, or none.
std::optional<std::uint32_t> ticketClock() {
  const double clock = jsTicketClock();
  if (clock < 0) return std::nullopt;
  char* text = jsTicketText();
  page->ticket = text;
  std::free(text);
  return static_cast<std::uint32_t>(clock);
}

}  // namespace

Page* page = nullptr;

std::vector<std::string> keptFiles(const char* settingsPath, const char* hiscoresPath) {
  std::vector<std::string> kept = {settingsPath, hiscoresPath};
  kept.push_back(std::string("/") + RecordingShelf::kLastGameFile);
  for (int row = 0; row < RecordingShelf::kRows; ++row)
    kept.push_back("/" + RecordingShelf::rowFileName(row));
  return kept;
}

void deliverMessages() {
  Message msg;
  while (!page->services.quitPosted() && page->services.peekMessage(msg)) page->loop.dispatch(msg);
}

bool standsStill() {
  const PageServices& web = page->services;
  return !frameMayRun() || web.modal() || web.aboutOpen() || web.quitPosted();
}

int main() {
  // The virtual file system starts with a umask that takes every permission
  // from new files (which could then not be read back); a login's usual one.
  ::umask(022);
  setGameFolders(GameFolders{});  // art and hiscores.dat in the current folder
  page = new Page(kSettingsPath, kHiscoresPath);
  // A recording watched plays with the recorded player's table and settings
  // in memory; the watcher's own, in the browser's storage, stay as they are.
  std::unique_ptr<ReplayPlayer> watched = recordingToWatch(page->services);
  if (!watched) page->storage.restore();
  const std::optional<std::uint32_t> fixed = testStartClock();
  const std::optional<std::uint32_t> ticketed = watched || fixed ? std::nullopt : ticketClock();
  if (watched) {
    page->services.setClock(watched->startClock());
  } else if (fixed) {
    page->services.setClock(fixed);
  } else if (ticketed) {
    // Start-up reads the ticket's clock; the page's clock goes on from it.
    page->services.setClock(ticketed);
  }
  page->startClock = page->services.timeGetTime();
  WebServices& web = page->services;
  web.openWindow();
  web.setWindowProc(windowProc);
  web.setAboutDialogProc(aboutDialogProc);
  installServices(&web);
  // The window is painted once when it is created, before the game exists.
  windowProc(Message{WM_PAINT, 0, 0});
  startShell();
  if (ticketed) {
    jsStartClockAt(*ticketed);
    page->services.setClock(std::nullopt);
  }
  if (watched) {
    page->watch = std::make_unique<PageWatch>(page->services, std::move(watched));
    page->watch->start();
  } else {
    page->recorder.startUp(page->startClock, page->ticket);
    page->storage.sync();
  }
  jsStarted(fixed.has_value() && !page->watch);
  return 0;
}

// Milliseconds until the next tick, or -1 while nothing will be due until the
// page hears an event (the window inactive, a menu or box open, the game over).
extern "C" EMSCRIPTEN_KEEPALIVE int kembrik_tick() {
  if (page->watch) return page->watch->tick();
  WebServices& web = page->services;
  deliverMessages();
  std::uint32_t now = web.timeGetTime();
  if (!standsStill() && page->loop.due(now)) {
    page->loop.runFrame(now);
    web.takeSounds();
  }
  page->storage.sync();
  if (standsStill()) return -1;
  return page->loop.waitMs(web.timeGetTime());
}

const std::vector<std::uint8_t>& lastRecordedGame() {
  return page->recorder.lastGameBytes();
}

// The last recorded game's .kbr bytes for the page's script: their address,
// with their count in *size (0 before there is one).
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* kembrik_last_game(std::uint32_t* size) {
  const std::vector<std::uint8_t>& bytes = lastRecordedGame();
  *size = static_cast<std::uint32_t>(bytes.size());
  return bytes.data();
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
