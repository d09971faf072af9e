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

UploadCheck check(const Recording& r, std::uint32_t maxFrames = 100) {
  const auto bytes = encodeRecording(r);
  return checkUpload(bytes, maxFrames);
}

TEST(BoardRules, FrameClocksKeepTheGamesSchedule) {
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
      {"racing", 4, -10, "races: 24 ms"},
      {"running backwards", 4, -100, "runs backwards at frame 5"},
      {"first frame before start-up", 0, -35, "runs backwards at frame 1"},
  };
  for (const auto& c : cases) {
    Recording r = playable();
    for (std::size_t f = c.frame; f < r.frameClocks.size(); ++f)
      r.frameClocks[f] = static_cast<std::uint32_t>(r.frameClocks[f] + c.shift);
    const std::string fault = clockScheduleFault(r);
    if (c.fault)
      EXPECT_NE(fault.find(c.fault), std::string::npos) << c.name << ": " << fault;
    else
      EXPECT_EQ(fault, "") << c.name;
  }
}

TEST(BoardRules, InitialsAreWhatAKeyboardTypes) {
  const struct {
    std::string initials;
    bool ok;
  } cases[] = {{"ABC", true},
               {"K1", true},
               {"-", true},
               {"a`{", true},
               {"", false},
               {"ABCD", false},
               {std::string("A\x10"), false},
               {"\xc3\xa9", false},
               {std::string(1, '\0'), false}};
  for (const auto& c : cases)
    EXPECT_EQ(initialsFault(c.initials).empty(), c.ok) << "initials '" << c.initials << "'";
}

TEST(BoardRules, AcceptsAFinishedGameAndSaysHowLongItLasted) {
  const UploadCheck c = check(playable(10));
  EXPECT_TRUE(c.ok) << c.reason;
  EXPECT_EQ(c.durationMs, 340u);
}

TEST(BoardRules, RefusesWhatNoReplayCouldPutOnTheBoard) {
  Recording other = playable();
  other.buildName = "kembrik-elsewhere";
  Recording tables = playable();
  tables.rulesChecksum ^= 1;
  Recording playing = playable();
  playing.claimed.state = PrimaryMode::PLAYING;
  const struct {
    const char* name;
    Recording recording;
    const char* reason;
  } cases[] = {
      {"another build", other, "was made by"},
      {"other rule tables", tables, "other rule tables"},
      {"not over", playing, "before its game is over"},
      {"too long", playable(101), "runs 101 frames; this board plays at most 100"},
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
  const UploadCheck c = checkUpload(bytes, 100);
  EXPECT_FALSE(c.wellFormed);
  EXPECT_NE(c.reason.find("the recording is truncated"), std::string::npos) << c.reason;
}

}  // namespace
