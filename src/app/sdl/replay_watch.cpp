#include "app/sdl/replay_watch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/sdl/frame_log.h"
#include "platform/sdl/sdl_services.h"
#include "replay/replay_player.h"
#include "replay/watch_pace.h"
#include "shell/frame_loop.h"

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
      if (pace_.paused() || over()) {
        sdl_.waitForEvent(-1);
        continue;
      }
      // The run before the game goes by as fast as it can, and so do the
      // recorded frames that the inactive window passes over.
      if (next_ < player_.gameStartFrame() || !frameMayRun()) {
        if (runOne() && next_ > player_.gameStartFrame()) pace_.restart(sdl_.timeGetTime());
        continue;
      }
      const std::int32_t wait = pace_.untilDue(sdl_.timeGetTime());
      if (wait > 0) {
        sdl_.waitForEvent(static_cast<int>(wait));
        continue;
      }
      if (runOne()) pace_.ran();
    }
    return sdl_.exitCode();
  }

 private:
  // Past the recording with the window inactive: no message will come that
  // could make it active, so no frame runs again.
  bool over() const { return next_ > player_.frameCount() && !frameMayRun(); }

  // The next recorded frame through the frame loop; whether it ran.
  bool runOne() {
    if (next_ == player_.gameStartFrame()) {
      sdl_.setSilent(false);
      say("at the game's start");
    }
    player_.handOver(next_);
    const std::uint32_t now = sdl_.timeGetTime();
    const bool ran = loop_.runFrame(now);
    if (ran) log_.frameStarted(now);
    if (next_ == player_.frameCount()) {
      // What came after the last frame ends the recorded game.
      player_.handOver(next_ + 1);
      say("at its end");
    }
    ++next_;
    return ran;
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
  FrameLoop loop_;
  FrameLog log_;
  std::uint32_t next_ = 1;  // the frame to run next
  WatchPace pace_;
  bool tell_ = false;
};

}  // namespace

int watchReplay(SdlServices& sdl, ReplayPlayer& player) {
  return ReplayWatch(sdl, player).run();
}
