#include "app/web/page_watch.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "app/web/page_services.h"
#include "platform/web/web_page.h"

namespace {

// Frames a tick plays at the most: the run before the game goes by as fast
// as it can, a tab kept waiting catches up, and the page still answers
// between ticks.
constexpr int kCatchUpFrames = 400;

// The path page.js wrote the recording to (malloc'd), or null when there is
// none to watch.
EM_JS(char*, jsWatchPath, (), {
  const path = kembrikPage.watchPath();
  if (!path) return 0;
  const size = lengthBytesUTF8(path) + 1;
  const text = _malloc(size);
  stringToUTF8(path, text, size);
  return text;
});
EM_JS(void, jsWatchShown, (bool paused, int speed), { kembrikPage.watchShown(paused, speed); });
EM_JS(void, jsSilent, (bool silent), { kembrikPage.setSilent(silent); });

}  // namespace

std::unique_ptr<ReplayPlayer> recordingToWatch(PageServices& web) {
  char* path = jsWatchPath();
  if (!path) return nullptr;
  const std::string name = path;
  std::free(path);
  Recording recording;
  std::string error;
  if (!loadPlayableRecording(name, recording, error)) {
    web.messageBox(error.c_str(), "Kembrik replay");
    return nullptr;
  }
  return std::make_unique<ReplayPlayer>(std::move(recording));
}

PageWatch::PageWatch(PageServices& web, std::unique_ptr<ReplayPlayer> player)
    : web_(web), player_(std::move(player)), stepper_(*this, *player_, pageClockMs()) {}

void PageWatch::start() {
  player_->restoreStartUp();
  jsSilent(true);
  stepper_.pace().restart(pageClockMs());
  shown();
}

int PageWatch::tick() {
  // Everything the live window says is the watcher's, never the game's.
  Message msg;
  while (web_.peekMessage(msg)) {
    if (msg.message == WM_KEYUP && stepper_.pace().key(static_cast<int>(msg.wParam), pageClockMs()))
      shown();
  }
  // Every frame due by now, the fast ones in helpings of kCatchUpFrames.
  for (int i = 0; i < kCatchUpFrames; ++i) {
    if (stepper_.paused() || stepper_.over() || web_.modal() || web_.aboutOpen()) return -1;
    const std::int32_t wait = stepper_.step();
    if (wait > 0) return wait;
    if (stepper_.paused()) shown();
  }
  return 0;
}

void PageWatch::setSpeed(unsigned speed) {
  stepper_.pace().setSpeed(speed, pageClockMs());
  shown();
}

std::uint32_t PageWatch::paceClock() {
  return pageClockMs();
}

std::uint32_t PageWatch::gameClock() {
  return web_.timeGetTime();
}

void PageWatch::beforeFrame(std::uint32_t frame) {
  // The page's clock reads the recorded start clock from start-up on: each
  // frame, and the messages before it, see the clock it was recorded at.
  web_.setClock(player_->clockOf(frame));
}

void PageWatch::setSilent(bool silent) {
  jsSilent(silent);
}

void PageWatch::shown() {
  jsWatchShown(stepper_.paused(), static_cast<int>(stepper_.pace().speed()));
}
