#include "app/sdl/replay_watch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/sdl/frame_log.h"
#include "platform/sdl/sdl_services.h"
#include "replay/replay_player.h"
#include "shell/shell.h"

namespace {

constexpr int kStepFrames = 3;
constexpr unsigned kFastSpeed = 4;

class ReplayWatch {
 public:
  ReplayWatch(SdlServices& sdl, ReplayPlayer& player) : sdl_(sdl), player_(player) {
    const char* debug = std::getenv("KEMBRIK_DEBUG_UI");
    tell_ = debug && *debug && std::strcmp(debug, "0") != 0;
  }

  int run() {
    Message msg;
    restartPace();
    for (;;) {
      while (sdl_.peekMessage(msg)) watcherMessage(msg);
      if (sdl_.quitPosted()) break;
      if (next_ < player_.gameStartFrame()) {
        runOne();  // the run before the game: as fast as it goes
        continue;
      }
      if (paused_) {
        sdl_.waitForEvent(-1);
        continue;
      }
      const std::uint32_t now = sdl_.timeGetTime();
      const std::uint32_t due = paceStart_ + paced_ * FrameSchedule::kFrameMs / speed_;
      if (static_cast<std::int32_t>(due - now) > 0) {
        sdl_.waitForEvent(static_cast<int>(due - now));
        continue;
      }
      runOne();
      ++paced_;
      if (stepLeft_ > 0 && --stepLeft_ == 0) paused_ = true;
    }
    return sdl_.exitCode();
  }

 private:
  void restartPace() {
    paceStart_ = sdl_.timeGetTime();
    paced_ = 0;
  }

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
        watcherKey(static_cast<int>(msg.wParam));
        break;
      case WM_CLOSE:
      case WM_SYSKEYDOWN:  // Alt+F4
        sdl_.defWindowProc(msg);
        break;
      default:
        break;
    }
  }

  void watcherKey(int key) {
    switch (key) {
      case VK_PAUSE:
      case VK_ESCAPE:
      case 'P':
        paused_ = !paused_;
        stepLeft_ = 0;
        break;
      case VK_F6:
        paused_ = false;
        stepLeft_ = kStepFrames;
        break;
      case '4':
        speed_ = speed_ == 1 ? kFastSpeed : 1;
        break;
      default:
        return;
    }
    restartPace();
  }

  void say(const char* what) {
    if (!tell_) return;
    std::fprintf(stderr, "kembrik: replay %s, frame %u\n", what, static_cast<unsigned>(next_));
  }

  SdlServices& sdl_;
  ReplayPlayer& player_;
  FrameLog log_;
  std::uint32_t next_ = 1;  // the frame to run next
  bool paused_ = false;
  int stepLeft_ = 0;
  unsigned speed_ = 1;
  std::uint32_t paceStart_ = 0;
  std::uint32_t paced_ = 0;  // frames run since paceStart_
  bool tell_ = false;
};

}  // namespace

int watchReplay(SdlServices& sdl, ReplayPlayer& player) {
  return ReplayWatch(sdl, player).run();
}
