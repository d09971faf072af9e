#include "app/web/page_watch.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "app/web/page_services.h"
#include "platform/web/web_page.h"
#include "shell/frame_loop.h"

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
    : web_(web), player_(std::move(player)) {}

void PageWatch::start() {
  player_->restoreStartUp();
  jsSilent(true);
  pace_.restart(pageClockMs());
  shown();
}

int PageWatch::tick() {
  // Everything the live window says is the watcher's, never the game's.
  Message msg;
  while (web_.peekMessage(msg)) {
    if (msg.message == WM_KEYUP && pace_.key(static_cast<int>(msg.wParam), pageClockMs())) shown();
  }
  for (int i = 0; i < kCatchUpFrames && next_ < player_->gameStartFrame(); ++i) runOne();
  if (next_ < player_->gameStartFrame()) return 0;
  // Every frame due by now.
  for (int i = 0; i < kCatchUpFrames; ++i) {
    if (pace_.paused() || web_.modal() || web_.aboutOpen()) return -1;
    const std::int32_t wait = pace_.untilDue(pageClockMs());
    if (wait > 0) return wait;
    runOne();
    pace_.ran();
    if (pace_.paused()) shown();
  }
  return 0;
}

void PageWatch::setSpeed(unsigned speed) {
  pace_.setSpeed(speed, pageClockMs());
  shown();
}

void PageWatch::runOne() {
  if (next_ == player_->gameStartFrame()) jsSilent(false);
  web_.setClock(player_->clockOf(next_));
  player_->handOver(next_);
  loop_.runFrame(web_.timeGetTime());
  // What came after the last frame ends the recorded game.
  if (next_ == player_->frameCount()) player_->handOver(next_ + 1);
  ++next_;
}

void PageWatch::shown() {
  jsWatchShown(pace_.paused(), static_cast<int>(pace_.speed()));
}
