// The verification the runner and the board share, on one real recorded
// game (a click, a missed shot, the ships left to reach the sling, initials
// typed) and on copies of it edited the ways a cheat would edit it.
#include "app/sim/recording_verdict.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "play/primary_mode.h"
#include "replay/game_snapshot.h"
#include "replay/recording_files.h"
#include "shell/shell.h"
#include "unit/support/recorded_game.h"

namespace {

// The expected reasons in kEdits spell these clocks out as text: 4242, 5242 after a shift of 1000,
// and 91000. Changing either clock means changing those strings too.
constexpr std::uint32_t kStartClock = 4242;
constexpr int kLongestGame = 6000;
constexpr std::uint32_t kTicketClock = 91000;

// One game recorded as the desktop plays it, from start-up to its initials.
Recording recordGame(std::uint32_t startClock) {
  test_support::RecordedGame game(startClock);
  // These frames pass before play begins, which puts the game's start on frame 4, the number the
  // game-start edit expects.
  game.frames(3);
  game.playAGame(kLongestGame);
  Recording r;
  std::string error;
  EXPECT_TRUE(game.finish(r, error)) << error;
  return r;
}

// Played once, on first use, and shared by the tests that need it, so a test that edits the
// recording must take a copy.
const Recording& recordedGame() {
  static const Recording r = recordGame(kStartClock);
  return r;
}

// Goes through the encoded bytes, so an edit is judged as it would be in a stored recording. The
// default rules are the strict ones.
RecordingVerdict verify(const Recording& r, VerifyRules rules = {}) {
  const std::vector<std::uint8_t> bytes = encodeRecording(r);
  return verifyRecording(bytes, rules);
}

// Five parts joined by dots, of which only the third, the clock, varies. A test can so aim a
// ticket at the recording's own start clock or at another.
std::string ticketFor(std::uint32_t clock) {
  return "kt1.1767312000000." + std::to_string(clock) + ".0123456789abcdef0123456789abcdef." +
         std::string(64, 'e');
}

// The message typing the first initial.
RecordedMessage& firstInitial(Recording& r) {
  // Relies on the game being played without keys until the initials, so that the first key release
  // is the first initial.
  for (RecordedMessage& m : r.messages) {
    if (m.message == WM_KEYUP) return m;
  }
  // ADD_FAILURE does not leave the function, so some message must still be returned.
  ADD_FAILURE() << "no key in the recording";
  return r.messages.back();
}

TEST(RecordingVerdict, TheRecordedGameVerifiesBothWays) {
  const Recording& r = recordedGame();
  // The whole recording ends back at the title, after the initials. Without that the expectations
  // below would say little about a finished game.
  ASSERT_EQ(r.claimed.state, PrimaryMode::TITLE);
  for (bool strict : {true, false}) {
    VerifyRules rules;
    rules.strict = strict;
    const RecordingVerdict v = verify(r, rules);
    EXPECT_EQ(v.kind, VerdictKind::verified) << v.reason;
    EXPECT_EQ(v.reason, "");
    EXPECT_EQ(v.replayed, r.claimed);
    EXPECT_EQ(v.initials, "AB");
    EXPECT_EQ(v.ticket, "");
    EXPECT_EQ(v.startClock, kStartClock);
    EXPECT_EQ(v.frames, r.frameCount());
    // The recorded frames are 34 ms apart, so 100 frames would last 3400 ms.
    EXPECT_EQ(v.durationMs, 34 * r.frameCount());
  }
}

struct EditCase {
  const char* what;
  std::function<void(Recording&)> edit;
  const char* reason;  // a part of the strict check's reason
  VerdictKind kind = VerdictKind::refused;
};

// Frames count from 1, so frameClocks[9] is the clock of frame 10. Each edit breaks one thing and
// leaves the claimed result alone, so the reason must name the edit itself and not a result that
// differs.
const EditCase kEdits[] = {
    {"a clock that stands still", [](Recording& r) { r.frameClocks[9] = r.frameClocks[8]; },
     "the clock stands still at frame 10"},
    {"a clock that runs backwards", [](Recording& r) { r.frameClocks[9] = r.frameClocks[8] - 5; },
     "the clock runs backwards at frame 10: 5 ms"},
    {"a clock that races", [](Recording& r) { r.frameClocks[9] = r.frameClocks[8] + 20; },
     "the clock races at frame 10: 20 ms after the one before"},
    {"every clock zero",
     [](Recording& r) {
       // The start clock stays at 4242, so the very first frame already lies before it.
       for (std::uint32_t& c : r.frameClocks) c = 0;
     },
     "the clock runs backwards at frame 1"},
    {"another start clock, the clocks shifted with it",
     [](Recording& r) {
       // The gaps between frames stay as they were, so the clock checks find nothing. The random
       // state and hull seed give the shift away: they were made from 4242, not 5242.
       r.startClock += 1000;
       for (std::uint32_t& c : r.frameClocks) c += 1000;
     },
     "are not what start-up makes from its clock 5242"},
    {"another random state", [](Recording& r) { r.randomState += 1; },
     "the random state and hull seed are not"},
    {"another hull seed", [](Recording& r) { r.hullSeed ^= 1; },
     "the random state and hull seed are not"},
    {"another game-start frame", [](Recording& r) { r.gameStartFrame += 1; },
     "the game starts at frame 4, not at frame 5 as recorded"},
    {"an initial no key types", [](Recording& r) { firstInitial(r).wParam = 0x07; },
     "the initials hold character code 7, which no key types"},
    {"a ticket of another start clock", [](Recording& r) { r.ticket = ticketFor(kTicketClock); },
     "starts at clock 4242, not at its ticket's 91000"},
    {"a ticket in no ticket's form", [](Recording& r) { r.ticket = "kt1.1.2.3.4"; },
     "the recording's ticket is not a start ticket"},
    {"another build", [](Recording& r) { r.buildName = "someone else's build"; },
     "the recording was made by \"someone else's build\"", VerdictKind::unplayable},
};

class EditedRecording : public testing::TestWithParam<EditCase> {};

TEST_P(EditedRecording, IsRefusedWithItsReason) {
  Recording r = recordedGame();
  GetParam().edit(r);
  const RecordingVerdict v = verify(r);
  EXPECT_EQ(v.kind, GetParam().kind) << GetParam().what << ": " << v.reason;
  EXPECT_NE(v.reason.find(GetParam().reason), std::string::npos)
      << GetParam().what << ": " << v.reason;
  EXPECT_EQ(v.reason.find('\n'), std::string::npos) << v.reason;
}

INSTANTIATE_TEST_SUITE_P(Cases, EditedRecording, testing::ValuesIn(kEdits));

TEST(RecordingVerdict, InitialsStayThePlayersToEdit) {
  Recording r = recordedGame();
  // Z is a character a key can type, unlike code 7 in kEdits. The claim is left as recorded and
  // still holds, so the claimed result does not depend on the initials.
  firstInitial(r).wParam = 'Z';
  const RecordingVerdict v = verify(r);
  EXPECT_TRUE(v.ok()) << v.reason;
  EXPECT_EQ(v.initials, "ZB");
}

TEST(RecordingVerdict, AGameCutShortVerifiesOnlyLoosely) {
  Recording r = recordedGame();
  r.frameClocks.resize(r.frameCount() - 50);
  // Messages of the frames cut off must go too; one that belongs to the new last frame stays.
  std::erase_if(r.messages, [&r](const RecordedMessage& m) { return m.frame > r.frameCount(); });
  VerifyRules loose;
  loose.strict = false;
  // A verdict carries the replayed result even when the claim disagrees with it. Taking that
  // result as the claim makes the shortened recording truthful, so only its early end is left to
  // object to.
  r.claimed = verify(r, loose).replayed;
  EXPECT_EQ(r.claimed.state, PrimaryMode::GAME_OVER);
  EXPECT_TRUE(verify(r, loose).ok());
  EXPECT_EQ(verify(r).reason, "the recording does not end with its game over");
}

TEST(RecordingVerdict, FramesWhileInactiveAreRefusedBeyondTheBound) {
  // The window goes inactive early: the game stands still under its pause
  // notice, and the claim says where it stood.
  Recording r = recordedGame();
  r.messages.insert(r.messages.begin(), RecordedMessage{2, WM_ACTIVATE, WA_INACTIVE, 0});
  VerifyRules loose;
  loose.strict = false;
  r.claimed = verify(r, loose).replayed;
  EXPECT_TRUE(verify(r, loose).ok());
  // The message takes effect at frame 2, so every frame but the first is inactive: 99 of 100.
  const std::uint32_t standing = r.frameCount() - 1;
  EXPECT_EQ(verify(r).reason, std::to_string(standing) +
                                  " frames ran while the window was inactive, where at most 0 may");
  VerifyRules lenient;
  // The bound is inclusive: exactly this many inactive frames pass.
  lenient.inactiveFrames = standing;
  // Let through, the frozen game is still not a game that ended.
  EXPECT_EQ(verify(r, lenient).reason, "the recording does not end with its game over");
}

TEST(RecordingVerdict, TheFrameBudgetStopsAnyVerificationBeforeItPlays) {
  const Recording& r = recordedGame();
  for (bool strict : {true, false}) {
    VerifyRules rules;
    rules.strict = strict;
    // One frame too few is refused and the exact count below is accepted, so the budget is
    // inclusive. It holds for the loose check as well.
    rules.frameBudget = r.frameCount() - 1;
    const RecordingVerdict v = verify(r, rules);
    EXPECT_EQ(v.kind, VerdictKind::refused);
    EXPECT_EQ(v.reason, "the recording runs " + std::to_string(r.frameCount()) +
                            " frames, more than the budget of " +
                            std::to_string(r.frameCount() - 1) + "; nothing was played");
    // A result still at its defaults shows that the replay never ran.
    EXPECT_EQ(v.replayed, RecordedResult{});
    rules.frameBudget = r.frameCount();
    EXPECT_TRUE(verify(r, rules).ok());
  }
}

TEST(RecordingVerdict, ATicketedGameStartsUpAtItsTicketsClock) {
  // A new game is recorded because the random state and hull seed follow from the start clock; the
  // shared recording, started at 4242, cannot be given this ticket.
  Recording r = recordGame(kTicketClock);
  r.ticket = ticketFor(kTicketClock);
  const RecordingVerdict v = verify(r);
  EXPECT_TRUE(v.ok()) << v.reason;
  EXPECT_EQ(v.ticket, r.ticket);
  EXPECT_EQ(v.startClock, kTicketClock);
}

TEST(RecordingVerdict, BytesThatAreNoRecordingAreMalformed) {
  std::vector<std::uint8_t> bytes = encodeRecording(recordedGame());
  // The first half keeps the genuine beginning, so what the reader reports is the missing rest.
  bytes.resize(bytes.size() / 2);
  const RecordingVerdict v = verifyRecording(bytes, VerifyRules{});
  EXPECT_EQ(v.kind, VerdictKind::malformed);
  EXPECT_NE(v.reason.find("the recording is truncated"), std::string::npos) << v.reason;
  const std::vector<std::uint8_t> none;
  EXPECT_EQ(verifyRecording(none, VerifyRules{}).reason, "the recording is empty");
}

}  // namespace
