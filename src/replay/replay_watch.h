// A recording played in a window at the game's own pace, with its sounds:
// kembrik --replay FILE and kembrik.exe --replay FILE, the watcher's keys
// those of watch_pace.h. The part of the run before the recorded game's
// starting click goes by as fast as it can, in silence, and so do the
// recorded frames that the inactive window passes over (the frame loop's
// rule). At its end the game is back on
// its title (or, kept when the window closed on it, goes on by itself) until
// the window is closed. The watcher's mouse and keys never reach the game: it
// hears only the recorded messages.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win_types.h"

class ReplayPlayer;

// The replay window's title is the game's with this after it: the picture is
// a recorded game's, not the watcher's own.
constexpr const char* kReplayTitleSuffix = " - replay";

// What a window front end lends the watcher: its own message queue and
// waiting, its clock and its sound switch.
class WatchWindow {
 public:
  virtual ~WatchWindow() = default;
  // Hands every message waiting in the live window to `watcher`, which
  // answers whether it took the message; the window does what it does with
  // the others itself.
  virtual void pumpMessages(const std::function<bool(const Message&)>& watcher) = 0;
  virtual bool quitPosted() = 0;
  // Sleeps until a message comes or timeoutMs pass (-1: no limit).
  virtual void waitForMessage(int timeoutMs) = 0;
  virtual std::uint32_t timeGetTime() = 0;
  virtual void setSilent(bool silent) = 0;
  // Closes the window as its close box does.
  virtual void close(const Message& msg) = 0;
  // After each frame that ran, with the clock it started at.
  virtual void frameStarted(std::uint32_t now) {}
  virtual int exitCode() = 0;
};

// After the shell has started and the recording's start-up state is in;
// returns the window's exit code once it is closed.
int watchReplay(WatchWindow& window, ReplayPlayer& player);
