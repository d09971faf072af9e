#include "app/sdl/replay_watch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/sdl/frame_log.h"
#include "platform/sdl/sdl_services.h"
#include "replay/replay_player.h"
#include "replay/watch_pace.h"
#include "shell/shell.h"

namespace {

class ReplayWatch {
 public:
  ReplayWatch(SdlServices& sdl, ReplayPlayer& player) : sdl_(sdl), player_(player) {
    const char* debug = std::getenv("KEMBRIK_DEBUG_UI");
    tell_ = debug && *debug && std::strcmp(debug, "0") != 0;
  }

  int run() {
    Message msg;
    pace_.restart(sdl_.timeGetTime());
    for (;;) {
      while (sdl_.peekMessage(msg)) watcherMessage(msg);
      if (sdl_.quitPosted()) break;
      if (next_ < player_.gameStartFrame()) {
        runOne();  // the run before the game: as fast as it goes
        continue;
      }
      if (pace_.paused()) {
        sdl_.waitForEvent(-1);
        continue;
      }
      const std::int32_t wait = pace_.untilDue(sdl_.timeGetTime());
      if (wait > 0) {
        sdl_.waitForEvent(static_cast<int>(wait));
        continue;
      }
      runOne();
      pace_.ran();
    }
    return sdl_.exitCode();
  }

 private:
  void runOne() {
    if (next_ == player_.gameStartFrame()) {
      sdl_.setSilent(false);
      say("at the game's start");
    }
    player_.handOver(next_);
    log_.frameStarted(sdl_.timeGetTime());
    runFrame();
    if (next_ == player_.frameCount()) {
      // What came after the last frame ends the recorded game.
      player_.handOver(next_ + 1);
      say("at its end");
    }
    ++next_;
  }

  // The watcher's own keys; closing the window; nothing else of the live
  // window reaches the game.
  void watcherMessage(const Message& msg) {
    switch (msg.message) {
      case WM_KEYUP:
        pace_.key(static_cast<int>(msg.wParam), sdl_.timeGetTime());
        break;
      case WM_CLOSE:
      case WM_SYSKEYDOWN:  // Alt+F4
        sdl_.defWindowProc(msg);
        break;
      default:
        break;
    }
  }

  void say(const char* what) {
    if (!tell_) return;
    std::fprintf(stderr, "kembrik: replay %s, frame %u\n", what, static_cast<unsigned>(next_));
  }

  SdlServices& sdl_;
  ReplayPlayer& player_;
  FrameLog log_;
  std::uint32_t next_ = 1;  // the frame to run next
  WatchPace pace_;
  bool tell_ = false;
};

}  // namespace

int watchReplay(SdlServices& sdl, ReplayPlayer& player) {
  return ReplayWatch(sdl, player).run();
}
