#include "replay/replay_watch.h"

#include "replay/replay_stepper.h"
#include "shell/application.h"
#include "shell/shell_globals.h"

namespace {

class ReplayWatch : private ReplayHost {
 public:
  ReplayWatch(WatchWindow& window, ReplayPlayer& player)
      : window_(window), stepper_(*this, player, window.timeGetTime()) {}

  int run() {
    const auto watcher = [this](const Message& msg) { return watcherMessage(msg); };
    for (;;) {
      window_.pumpMessages(watcher);
      if (window_.quitPosted()) break;
      showPause();
      if (stepper_.paused() || stepper_.over()) {
        window_.waitForMessage(-1);
        continue;
      }
      const std::int32_t wait = stepper_.step();
      if (wait > 0) window_.waitForMessage(static_cast<int>(wait));
    }
    return window_.exitCode();
  }

 private:
  // The window's one clock is both the watcher's and the game's.
  std::uint32_t paceClock() override { return window_.timeGetTime(); }
  std::uint32_t gameClock() override { return window_.timeGetTime(); }
  void frameStarted(std::uint32_t now) override { window_.frameStarted(now); }
  void setSilent(bool silent) override { window_.setSilent(silent); }

  // A replay the watcher paused says so, as a paused game does (a game the
  // recording itself paused shows its notice already).
  void showPause() {
    if (stepper_.paused() && !pauseShown_ && application) application->paintPauseNotice();
    pauseShown_ = stepper_.paused();
  }

  // The watcher's own keys and closing the window; nothing of the live
  // window reaches the game.
  bool watcherMessage(const Message& msg) {
    switch (msg.message) {
      case WM_KEYUP:
        return stepper_.pace().key(static_cast<int>(msg.wParam), window_.timeGetTime());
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

  WatchWindow& window_;
  ReplayStepper stepper_;
  bool pauseShown_ = false;
};

}  // namespace

int watchReplay(WatchWindow& window, ReplayPlayer& player) {
  return ReplayWatch(window, player).run();
}
