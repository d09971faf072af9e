#include "replay/replay_watch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/services.h"
#include "replay/replay_player.h"
#include "replay/watch_pace.h"
#include "shell/application.h"
#include "shell/frame_loop.h"
#include "shell/shell_globals.h"

namespace {

class ReplayWatch {
 public:
  ReplayWatch(WatchWindow& window, ReplayPlayer& player) : window_(window), player_(player) {
    const char* debug = std::getenv("KEMBRIK_DEBUG_UI");
    tell_ = debug && *debug && std::strcmp(debug, "0") != 0;
  }

  int run() {
    const auto watcher = [this](const Message& msg) { return watcherMessage(msg); };
    pace_.restart(window_.timeGetTime());
    for (;;) {
      window_.pumpMessages(watcher);
      if (window_.quitPosted()) break;
      showPause();
      if (pace_.paused() || over()) {
        window_.waitForMessage(-1);
        continue;
      }
      // The run before the game goes by as fast as it can, and so do the
      // recorded frames that the inactive window passes over.
      if (next_ < player_.gameStartFrame() || !frameMayRun()) {
        if (runOne() && next_ > player_.gameStartFrame()) pace_.restart(window_.timeGetTime());
        continue;
      }
      const std::int32_t wait = pace_.untilDue(window_.timeGetTime());
      if (wait > 0) {
        window_.waitForMessage(static_cast<int>(wait));
        continue;
      }
      if (runOne()) pace_.ran();
    }
    return window_.exitCode();
  }

 private:
  // Past the recording with the window inactive: no message will come that
  // could make it active, so no frame runs again.
  bool over() const { return next_ > player_.frameCount() && !frameMayRun(); }

  // The next recorded frame through the frame loop; whether it ran.
  bool runOne() {
    if (next_ == player_.gameStartFrame()) {
      window_.setSilent(false);
      say("at the game's start");
    }
    player_.handOver(next_);
    const std::uint32_t now = window_.timeGetTime();
    const bool ran = loop_.runFrame(now);
    if (ran) window_.frameStarted(now);
    if (next_ == player_.frameCount()) {
      // What came after the last frame ends the recorded game. A button the
      // recording left held keeps no capture: the window's own strip and menu
      // answer the watcher again.
      player_.handOver(next_ + 1);
      services().releaseCapture();
      say("at its end");
    }
    ++next_;
    return ran;
  }

  // A replay the watcher paused says so, as a paused game does (a game the
  // recording itself paused shows its notice already).
  void showPause() {
    if (pace_.paused() && !pauseShown_ && application) application->paintPauseNotice();
    pauseShown_ = pace_.paused();
  }

  // The watcher's own keys and closing the window; nothing of the live
  // window reaches the game.
  bool watcherMessage(const Message& msg) {
    switch (msg.message) {
      case WM_KEYUP:
        return pace_.key(static_cast<int>(msg.wParam), window_.timeGetTime());
      case WM_CLOSE:
        window_.close(msg);
        return true;
      case WM_SYSKEYDOWN:
        if (static_cast<int>(msg.wParam) != VK_F4) return false;
        window_.close(msg);  // Alt+F4
        return true;
      default:
        return false;
    }
  }

  void say(const char* what) {
    if (!tell_) return;
    std::fprintf(stderr, "kembrik: replay %s, frame %u\n", what, static_cast<unsigned>(next_));
  }

  WatchWindow& window_;
  ReplayPlayer& player_;
  FrameLoop loop_;
  WatchPace pace_;
  std::uint32_t next_ = 1;  // the frame to run next
  bool tell_ = false;
  bool pauseShown_ = false;
};

}  // namespace

int watchReplay(WatchWindow& window, ReplayPlayer& player) {
  return ReplayWatch(window, player).run();
}
