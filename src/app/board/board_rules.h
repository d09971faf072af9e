// What the board asks of a recording before and after replaying it, beyond
// what any replay asks: this server's build and rule tables, frame clocks on
// the game's own schedule, a game that ended and went back to its title, a
// length the board is willing to play, and initials a keyboard can type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "replay/replay_file.h"

// Far more than several hours of play at 34 ms a frame (about 3.8 hours).
constexpr std::uint32_t kDefaultMaxFrames = 400000;
// Uploads larger than this are refused unread: a recording of hours of play
// is a few hundred kilobytes.
constexpr std::size_t kMaxUploadBytes = 1u << 20;

struct UploadCheck {
  bool wellFormed = false;       // false: the bytes are no recording at all (400)
  bool ok = false;               // false with wellFormed: refused by the board's rules (422)
  std::string reason;            // one line when not ok
  Recording recording;           // as decoded
  std::uint32_t durationMs = 0;  // from the start-up clock to the last frame's
};

// Decodes the bytes and applies every rule that needs no replay.
UploadCheck checkUpload(std::span<const std::uint8_t> bytes, std::uint32_t maxFrames);

// Empty when the frame clocks keep the game's schedule: each frame at least
// 34 ms after the one before (a real loop starts a frame only then, later
// when the machine is busy or the window is away), never standing still or
// going back; otherwise the reason.
std::string clockScheduleFault(const Recording& recording);

// Empty when initials are what a player can type into the table: one to
// three printable ASCII characters. Control codes and bytes outside ASCII
// never reach a public board.
std::string initialsFault(const std::string& initials);
