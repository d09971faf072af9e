// What the board asks of an upload before it spends a worker on it: a
// recording (else 400), of this build and rule tables, its frame clocks on
// the game's schedule and its ticket, if any, read at its start clock, each
// refused with the words the verification itself would use (422).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "replay/replay_file.h"

// Uploads larger than this are refused unread: a recording of hours of play
// is a few hundred kilobytes.
constexpr std::size_t kMaxUploadBytes = 1u << 20;

struct UploadCheck {
  bool wellFormed = false;       // false: the bytes are no recording at all (400)
  bool ok = false;               // false with wellFormed: refused (422)
  std::string reason;            // one line when not ok
  Recording recording;           // as decoded
  std::uint32_t durationMs = 0;  // from the start-up clock to the last frame's
};

UploadCheck checkUpload(std::span<const std::uint8_t> bytes);
