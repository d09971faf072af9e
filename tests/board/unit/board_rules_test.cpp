/*
 * Checks the gate an upload passes before a replay is spent on it. A small recording that would be
 * accepted is built, one thing in it is changed, and the encoded bytes go through checkUpload,
 * whose answer tells bytes that don't parse (wellFormed false) from a readable recording that is
 * refused (ok false with a reason). The reasons are matched by a fragment, so their wording may
 * grow around it.
 */
#include "app/board/board_rules.h"

#include <gtest/gtest.h>

#include "play/primary_mode.h"
#include "replay/build_name.h"
#include "replay/rules_checksum.h"

namespace {

// A recording this build would play: frames on the 34 ms schedule, a game
// that ended back on its title.
Recording playable(std::uint32_t frames = 10) {
  Recording r;
  r.buildName = buildName();
  r.rulesChecksum = rulesChecksum();
  r.startClock = 1000;
  for (std::uint32_t f = 1; f <= frames; ++f) r.frameClocks.push_back(1000 + 34 * f);
  r.claimed.state = PrimaryMode::TITLE;
  return r;
}

UploadCheck check(const Recording& r) {
  const auto bytes = encodeRecording(r);
  return checkUpload(bytes);
}

TEST(BoardRules, FrameClocksKeepTheGamesScheduleBeforeAnyWorkerIsSpent) {
  // The shift opens or closes one gap, since the clocks before the frame stay put and those after
  // it move along. With 34 ms steps, -34 at index 4 makes clocks 4 and 5 both 1136, and -10 leaves
  // a gap of 24. The reasons count frames from 1.
  const struct {
    const char* name;
    std::uint32_t frame;  // 0-based frame whose clock is changed
    std::int64_t shift;   // added to that clock and every one after
    const char* fault;    // part of the reason, or null for none
  } cases[] = {
      {"on time", 0, 0, nullptr},
      {"first frame at start-up", 0, -34, nullptr},
      {"a long wait (the window away)", 4, 600000, nullptr},
      {"a late frame", 4, 7, nullptr},
      {"standing still", 4, -34, "stands still at frame 5"},
      {"racing", 4, -10, "races at frame 5"},
      {"running backwards", 4, -100, "runs backwards at frame 5"},
      {"first frame before start-up", 0, -35, "runs backwards at frame 1"},
  };
  for (const auto& c : cases) {
    Recording r = playable();
    for (std::size_t f = c.frame; f < r.frameClocks.size(); ++f)
      r.frameClocks[f] = static_cast<std::uint32_t>(r.frameClocks[f] + c.shift);
    const UploadCheck got = check(r);
    if (c.fault) {
      EXPECT_FALSE(got.ok) << c.name;
      EXPECT_NE(got.reason.find(c.fault), std::string::npos) << c.name << ": " << got.reason;
    } else {
      EXPECT_TRUE(got.ok) << c.name << ": " << got.reason;
    }
  }
}

TEST(BoardRules, AcceptsAPlayableRecordingAndSaysHowLongItLasted) {
  const UploadCheck c = check(playable(10));
  EXPECT_TRUE(c.ok) << c.reason;
  // The length runs from the start clock to the last frame: 1340 - 1000.
  EXPECT_EQ(c.durationMs, 340u);
}

TEST(BoardRules, RefusesWhatNoReplayWouldPutOnTheBoard) {
  Recording other = playable();
  other.buildName = "kembrik-elsewhere";
  Recording tables = playable();
  tables.rulesChecksum ^= 1;
  Recording otherClock = playable();
  // The ticket's third field says 999 while startClock stays 1000.
  otherClock.ticket = "kt1.1000.999.00000000000000000000000000000000." + std::string(64, '0');
  const struct {
    const char* name;
    Recording recording;
    const char* reason;
  } cases[] = {
      {"another build", other, "was made by"},
      {"other rule tables", tables, "other rule tables"},
      {"a ticket of another start clock", otherClock, "not at its ticket's 999"},
  };
  for (const auto& c : cases) {
    const UploadCheck got = check(c.recording);
    EXPECT_TRUE(got.wellFormed) << c.name;
    EXPECT_FALSE(got.ok) << c.name;
    EXPECT_NE(got.reason.find(c.reason), std::string::npos) << c.name << ": " << got.reason;
  }
}

TEST(BoardRules, BytesThatAreNoRecordingAreMalformed) {
  auto bytes = encodeRecording(playable());
  bytes.resize(bytes.size() / 2);
  const UploadCheck c = checkUpload(bytes);
  EXPECT_FALSE(c.wellFormed);
  EXPECT_NE(c.reason.find("the recording is truncated"), std::string::npos) << c.reason;
}

}  // namespace
