// A recording of one run of the game (a .kbr file): the state start-up left
// behind, every message the window procedure was handed with the frame it
// arrived before, the clock of every frame, and the result the recorded game
// claims at its end. The rules are a pure function of those, so running them
// again over the same messages reaches the same end.
//
// The file, all integers little-endian. A varint is an unsigned LEB128 number
// of at most 5 bytes holding 32 bits, always in its shortest form, so every
// recording has exactly one encoding.
//
//   magic            8 bytes  "KBRK" CR LF 1A LF (a copy that mangled line
//                             ends or stopped at ^Z shows as damaged at once)
//   version          u16      1 or 2 (kRecordingVersion, written); others
//                             are refused
//   file size        u32      of the whole file, its checksum included
//   build name       u8 n (1 to 64), then n printable ASCII bytes
//   ticket           u8 n (0 to 200), then n printable ASCII bytes: the
//                    board's start ticket the session started up with, none
//                    when n is 0 (version 2 only; version 1 has no ticket)
//   rules checksum   u32      of the tables the rules read (rules_checksum.h)
//   start-up clock   u32      the clock as the game started up
//   random state     u32      the shared generator right after start-up
//   hull seed        i32      the ship hull seed chain right after start-up
//   sound on         u8       0 or 1, the sound switch after start-up
//   high scores      10 rows: initials (4 bytes, NUL-terminated, zero after
//                    the NUL), score i32, level i32; the table start-up loaded
//   game start       u32      the frame whose messages hold the click that
//                             started the recorded game (1 to frame count + 1)
//   frame count      u32      frames run, counted from 1
//   message count    u32
//   frame clocks     frame count varints: each frame's clock minus the one
//                    before it (the first minus the start-up clock), mod 2^32
//   messages         message count records of four varints: the frame minus
//                    the previous record's frame (the first counts from 0),
//                    the message number, the low 32 bits of wParam and of
//                    lParam (all the game reads of them). A message of frame
//                    F is handed over before frame F runs; frames go from 1
//                    to frame count + 1, the last ones arriving after the
//                    last frame (the key that ended the game, say).
//   claimed result   score, level, shotsFired, shotHits, shotsMissed, state:
//                    i32 each, as the game stood at the recording's end
//   checksum         u32      CRC-32 (zlib's) of every byte before it
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint16_t kRecordingVersion = 2;
constexpr std::uint16_t kOldestRecordingVersion = 1;
// Far more than hours of play; a larger file is refused before it is read.
constexpr std::size_t kMaxRecordingBytes = 64u << 20;
// The frames a verification plays at most unless told otherwise: several
// hours of play (an hour at the game's pace is 3600000 / 34, about 105,882
// frames), so that no recording costs without end.
constexpr std::uint32_t kDefaultFrameBudget = 1000000;  // about 9 h 26 min
constexpr std::size_t kMaxBuildNameLength = 64;
constexpr std::size_t kMaxTicketLength = 200;
constexpr int kRecordedHighScoreRows = 10;

struct RecordedRow {
  std::array<char, 4> initials{};  // at most 3 characters, then zeros
  std::int32_t score = 0;
  std::int32_t level = 0;
  bool operator==(const RecordedRow&) const = default;
};

struct RecordedMessage {
  std::uint32_t frame = 0;  // handed over before this frame runs
  std::uint32_t message = 0;
  std::uint32_t wParam = 0;
  std::uint32_t lParam = 0;
  bool operator==(const RecordedMessage&) const = default;
};

// What the game showed when the recording ended.
struct RecordedResult {
  std::int32_t score = 0;
  std::int32_t level = 0;
  std::int32_t shotsFired = 0;
  std::int32_t shotHits = 0;
  std::int32_t shotsMissed = 0;
  std::int32_t state = 0;
  bool operator==(const RecordedResult&) const = default;
};

// The result's fields by the names the runner's summary and the board's
// answers give them.
struct RecordedResultField {
  const char* name;
  std::int32_t RecordedResult::*field;
};
inline constexpr RecordedResultField kRecordedResultFields[] = {
    {"score", &RecordedResult::score},
    {"level", &RecordedResult::level},
    {"shotsFired", &RecordedResult::shotsFired},
    {"shotHits", &RecordedResult::shotHits},
    {"shotsMissed", &RecordedResult::shotsMissed},
    {"state", &RecordedResult::state}};

struct Recording {
  std::string buildName;
  std::string ticket;  // empty: unticketed
  std::uint32_t rulesChecksum = 0;
  std::uint32_t startClock = 0;
  std::uint32_t randomState = 0;
  std::int32_t hullSeed = 0;
  bool soundOn = true;
  std::array<RecordedRow, kRecordedHighScoreRows> highScores{};
  std::uint32_t gameStartFrame = 1;
  std::vector<std::uint32_t> frameClocks;  // frame F's clock at [F - 1]
  std::vector<RecordedMessage> messages;   // in the order they were handed over
  RecordedResult claimed;
  bool operator==(const Recording&) const = default;

  std::uint32_t frameCount() const { return static_cast<std::uint32_t>(frameClocks.size()); }
};

// The file's bytes. The recording must be well formed: a build name of 1 to
// 64 printable characters, a ticket of at most 200, message frames from 1 to frameCount() + 1 in
// order, a game start in that range too.
std::vector<std::uint8_t> encodeRecording(const Recording& recording);

// Reads a recording from bytes. On failure returns false and puts one line
// in error that completes "<file> ..." (for example "is truncated: 10 of 200
// bytes"); out then holds whatever was read before the fault.
bool decodeRecording(const std::uint8_t* data, std::size_t size, Recording& out,
                     std::string& error);

// Why a file of size bytes, more than kMaxRecordingBytes, is refused: "is too
// large: ..." as decodeRecording says it.
std::string tooLargeReason(unsigned long long size);
