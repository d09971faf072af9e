// Verification of a recording: it is played again through the game's rules
// on the headless platform and judged. The runner's --verify and the board
// both call verifyRecording, so that one recording gets one answer.
//
// The loose check asks only that the replay ends as the recording claims.
// The strict one, the board's, also asks that the recording could have come
// from a real session of this game: frame clocks on the game's schedule, the
// generator start-up made from the recorded clock, the game starting where
// the recording says, no frames run while the window was inactive, the game
// over at the end, initials a keyboard can type, and a ticket's start clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/headless/headless_services.h"
#include "replay/replay_file.h"

class HeadlessGame;

struct VerifyRules {
  bool strict = true;
  // A recording of more frames is refused before any frame runs.
  std::uint32_t frameBudget = kDefaultFrameBudget;
  // Frames a strict check lets run while the window is inactive: a real
  // loop runs none.
  std::uint32_t inactiveFrames = 0;
  // How much sooner than 34 ms after the one before a frame's clock may
  // read. The desktop loop starts a frame only once 34 ms have gone by: four
  // sessions under Xvfb on a loaded machine stepped 34 to 41 ms, never less.
  std::uint32_t clockJitterMs = 0;
  // How many milliseconds a real start-up may take between its clock reads
  // (1 to 2 ms measured under Xvfb; a cold start reads its pictures from disk).
  std::uint32_t startUpMs = 100;
};

enum class VerdictKind {
  verified,    // the replay ends as claimed and every check asked for holds
  malformed,   // not a recording: damaged, cut short, too large, not one at all
  unplayable,  // a recording of another build or other rule tables
  refused,     // played (or about to be), and a check failed
};

struct RecordingVerdict {
  VerdictKind kind = VerdictKind::malformed;
  bool ok() const { return kind == VerdictKind::verified; }
  // Why not, in one line (empty when verified).
  std::string reason;
  // As the replayed game stood at its end (all zero when nothing was played).
  RecordedResult replayed;
  // Of the row the recorded game went into; empty when it went into none.
  std::string initials;
  std::string ticket;  // empty: unticketed
  std::uint32_t startClock = 0;
  std::uint32_t frames = 0;
  // From start-up to the last frame's clock, mod 2^32.
  std::uint32_t durationMs = 0;
};

// Paints nothing and reads no font: the rules run as when the game paints
// (drawing changes nothing they read), at a fraction of the cost.
RecordingVerdict verifyRecording(std::span<const std::uint8_t> bytes, const VerifyRules& rules);

// What a caller that looks at the frames as they run (the runner's trace,
// screenshots and window check) hands in beside the rules.
struct VerifyHooks {
  std::string settingsPath;             // empty: in memory
  HeadlessServices::Surfaces surfaces;  // empty: the software canvas and fonts
  // Once the game has started up, before the first frame.
  std::function<void(HeadlessGame& game)> beforeReplay;
  // After each frame has run and been presented; false stops the replay.
  std::function<bool(int frame, HeadlessGame& game)> afterFrame;
  // Once the replay is over, before the game is gone.
  std::function<void(int framesRun, HeadlessGame& game)> afterReplay;
};

RecordingVerdict verifyRecording(std::span<const std::uint8_t> bytes, const VerifyRules& rules,
                                 const VerifyHooks& hooks);
