#include "replay/replay_stepper.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/services.h"
#include "replay/replay_player.h"

ReplayStepper::ReplayStepper(ReplayHost& host, ReplayPlayer& player, std::uint32_t now)
    : host_(host), player_(player) {
  const char* debug = std::getenv("KEMBRIK_DEBUG_UI");
  tell_ = debug && *debug && std::strcmp(debug, "0") != 0;
  pace_.restart(now);
}

bool ReplayStepper::fastNow() const {
  return next_ < player_.gameStartFrame() || !frameMayRun();
}

bool ReplayStepper::over() const {
  return next_ > player_.frameCount() && !frameMayRun();
}

std::int32_t ReplayStepper::step() {
  if (fastNow()) {
    // A frame that made the inactive window active again is the first the
    // game's pace counts, not one from before the stretch it passed over.
    const std::uint32_t now = host_.paceClock();
    if (runOne() && next_ > player_.gameStartFrame()) {
      pace_.restart(now);
      pace_.ran();
    }
    return 0;
  }
  const std::int32_t wait = pace_.untilDue(host_.paceClock());
  if (wait > 0) return wait;
  if (runOne()) pace_.ran();
  return 0;
}

bool ReplayStepper::runOne() {
  if (next_ == player_.gameStartFrame()) {
    host_.setSilent(false);
    // The fast run before took its own time: the game's pace counts from
    // its first frame, else the first frames would race to catch up.
    pace_.restart(host_.paceClock());
    say("at the game's start");
  }
  host_.beforeFrame(next_);
  player_.handOver(next_);
  const std::uint32_t now = host_.gameClock();
  const bool ran = loop_.runFrame(now);
  if (ran) host_.frameStarted(now);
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

void ReplayStepper::say(const char* what) const {
  if (!tell_) return;
  std::fprintf(stderr, "kembrik: replay %s, frame %u\n", what, static_cast<unsigned>(next_));
}
