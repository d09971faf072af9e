/*
 * Checks when a sound request is let through and what the player remembers of it, using a fake
 * backend with a clock set by hand. Each request carries an id, a priority and a minimum time in
 * milliseconds. A started sound sets the current priority and a busy-until time, and a request of
 * lower priority is dropped while that time is still ahead of the clock. Requests by name take
 * their priority and time from the rule table.
 */
#include "engine/sound_player.h"

#include <gtest/gtest.h>

#include "engine_fakes.h"

namespace {

class SoundPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // services() is asked for only when something is installed; otherwise null is kept and put
    // back.
    previous_ = servicesInstalled() ? &services() : nullptr;
    installServices(&fake);
    fake.clock = 10000;
  }
  // Runs before the fixture's members are destroyed, so the installed services never point at a
  // dead fake.
  void TearDown() override { installServices(previous_); }

  engine_test::FakeServices fake;
  SoundPlayer player;

 private:
  Services* previous_ = nullptr;
};

}  // namespace

TEST_F(SoundPlayerTest, DisabledChangesNothing) {
  player.soundEnabled = 0;
  player.play(163, 2, 400);
  EXPECT_TRUE(fake.started.empty());
  EXPECT_EQ(player.currentPriority, 0);
  EXPECT_EQ(player.busyUntil, 0u);
}

TEST_F(SoundPlayerTest, LowerPriorityWaitsForTheMinimumTime) {
  player.play(163, 2, 400);
  EXPECT_EQ(player.currentPriority, 2);
  EXPECT_EQ(player.busyUntil, 10400u);
  fake.clock = 10100;
  player.play(156, 1, 250);
  EXPECT_EQ(fake.started, std::vector<int>{163});
  EXPECT_EQ(player.busyUntil, 10400u);
  fake.clock = 10400;  // busy until is no longer greater than the clock
  player.play(156, 1, 250);
  EXPECT_EQ(fake.started, (std::vector<int>{163, 156}));
  EXPECT_EQ(player.currentPriority, 1);
  EXPECT_EQ(player.busyUntil, 10650u);
}

TEST_F(SoundPlayerTest, EqualOrHigherPriorityCutsOffAtOnce) {
  player.play(156, 1, 250);
  fake.clock += 10;
  player.play(163, 2, 400);
  fake.clock += 10;
  player.play(166, 2, 400);
  EXPECT_EQ(fake.started, (std::vector<int>{156, 163, 166}));
  // The time counts from the newest sound, 10020 + 400, not from the one it cut off.
  EXPECT_EQ(player.busyUntil, 10420u);
}

TEST_F(SoundPlayerTest, StopLetsAnythingThrough) {
  player.play(145, 5, 12000);
  fake.clock += 100;
  player.stop();
  EXPECT_EQ(fake.stops, 1);
  EXPECT_EQ(player.busyUntil, 10100u);
  // The priority stays at 5; the lower request passes only because the busy time has been pulled
  // back to the clock.
  EXPECT_EQ(player.currentPriority, 5);
  player.play(156, 1, 250);
  EXPECT_EQ(fake.started, (std::vector<int>{145, 156}));
}

TEST_F(SoundPlayerTest, ClockComparesUnsignedAcrossWrap) {
  fake.clock = 0xFFFFFF00u;
  // 400 is 0x190; the first 0x100 reaches the wrap and 0x90 is left over.
  player.play(163, 2, 400);  // busy until wraps to 0x90
  EXPECT_EQ(player.busyUntil, 0x90u);
  fake.clock = 0xFFFFFF10u;
  player.play(156, 1, 250);  // 0x90 is not greater than the clock: plays
  EXPECT_EQ(fake.started.size(), 2u);
}

TEST_F(SoundPlayerTest, MissingWaveStillReachesTheBackend) {
  // The wave table of this build may or may not hold the id; either way the
  // request is passed on and counts as started.
  player.play(9999, 3, 100);
  EXPECT_EQ(fake.started, std::vector<int>{9999});
  EXPECT_EQ(fake.lastData, nullptr);
  EXPECT_EQ(fake.lastSize, 0u);
  EXPECT_EQ(player.currentPriority, 3);
}

TEST_F(SoundPlayerTest, ASoundByNameHoldsOffLowerPrioritiesForItsRuleTime) {
  for (const SoundRule& rule : kSoundRules) {
    SCOPED_TRACE(rule.sound);
    // A new player for each rule, so no busy time carries over from the one before; the shared
    // fake is reset by hand.
    SoundPlayer named;
    fake.started.clear();
    fake.clock = 10000;
    named.play(rule.sound);
    EXPECT_NE(fake.lastData, nullptr) << "every sound the game asks for is built in";
    fake.clock = 10000 + static_cast<std::uint32_t>(rule.minDurationMs) - 1;
    // Refused one millisecond before the time is up, then let through exactly on it, so id 1 is
    // missing from the list below.
    named.play(1, rule.priority - 1, 1);
    fake.clock += 1;
    named.play(2, rule.priority - 1, 1);
    EXPECT_EQ(fake.started, (std::vector<int>{rule.sound, 2}));
  }
}

TEST_F(SoundPlayerTest, AHitCutsOffABounceButNotTheOtherWayRound) {
  player.play(SOUND_BOUNCE);
  fake.clock += 10;
  player.play(SOUND_HIT);
  fake.clock += 100;
  // Comes at 10110, while the hit that began at 10010 holds until 10410. Being refused, it does
  // not extend that time.
  player.play(SOUND_BOUNCE);
  EXPECT_EQ(fake.started, (std::vector<int>{SOUND_BOUNCE, SOUND_HIT}));
  fake.clock += 300;  // the hit's 400 ms are up
  player.play(SOUND_BOUNCE);
  EXPECT_EQ(fake.started, (std::vector<int>{SOUND_BOUNCE, SOUND_HIT, SOUND_BOUNCE}));
}
