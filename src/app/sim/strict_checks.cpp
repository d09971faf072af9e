#include "app/sim/strict_checks.h"

#include <optional>

#include "enemies/enemy_ship.h"
#include "engine/random.h"
#include "play/high_scores.h"
#include "replay/start_ticket.h"
#include "shell/frame_loop.h"

namespace {

std::string frameName(std::size_t index) {
  return "frame " + std::to_string(index + 1);
}

// Start-up seeds the generator from the clock, takes the hull seed as its
// first draw, and draws some more before it is done. The draws after the hull
// seed until the generator stands at state, drawn again from clock; none
// when the first draw is not hull or state is not reached in mostDraws.
std::optional<std::uint32_t> drawsAfterHullSeed(std::uint32_t clock, int hull, std::uint32_t state,
                                                std::uint32_t mostDraws) {
  seedRandom(clock);
  if (nextRandom() != hull) return std::nullopt;
  for (std::uint32_t n = 0; n <= mostDraws; ++n) {
    if (randomState() == state) return n;
    nextRandom();
  }
  return std::nullopt;
}

}  // namespace

std::string clockScheduleFault(const Recording& r, std::uint32_t jitterMs) {
  std::uint32_t before = r.startClock;
  for (std::size_t i = 0; i < r.frameClocks.size(); ++i) {
    const std::uint32_t step = r.frameClocks[i] - before;
    before = r.frameClocks[i];
    if (step >= 0x80000000u)
      return "the clock runs backwards at " + frameName(i) + ": " + std::to_string(0u - step) +
             " ms before the one before";
    // The first frame runs as soon as start-up is done.
    if (i == 0) continue;
    if (step == 0) return "the clock stands still at " + frameName(i);
    if (step + jitterMs < FrameSchedule::kFrameMs)
      return "the clock races at " + frameName(i) + ": " + std::to_string(step) +
             " ms after the one before, where the game waits " +
             std::to_string(FrameSchedule::kFrameMs) + " ms";
  }
  return "";
}

std::string ticketFault(const Recording& r) {
  if (r.ticket.empty()) return "";
  const std::optional<StartTicket> ticket = readStartTicket(r.ticket);
  if (!ticket) return "the recording's ticket is not a start ticket";
  if (ticket->startClock == r.startClock) return "";
  return "the recording starts at clock " + std::to_string(r.startClock) +
         ", not at its ticket's " + std::to_string(ticket->startClock);
}

std::string startUpFault(const Recording& r, std::uint32_t startUpMs) {
  // What this start-up made from the recorded clock itself.
  if (randomState() == r.randomState && hullSeed == r.hullSeed) return "";
  // Start-up draws three times for each row of the high-score table that
  // falls back to its default (a missing or short file): the player's file
  // was not this one, so any number of default rows is allowed for.
  // How many this start-up made after the hull seed, found from its own state.
  constexpr std::uint32_t kMostDraws = 100000;
  if (const auto draws = drawsAfterHullSeed(r.startClock, hullSeed, randomState(), kMostDraws)) {
    const std::uint32_t mostDraws = *draws + 3 * kHighScoreRows;
    for (std::uint32_t back = 0; back <= startUpMs; ++back) {
      if (drawsAfterHullSeed(r.startClock - back, r.hullSeed, r.randomState, mostDraws)) return "";
    }
  }
  return "the random state and hull seed are not what start-up makes from its clock " +
         std::to_string(r.startClock);
}
