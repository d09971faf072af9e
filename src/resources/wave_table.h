// The game's sounds: their names, the rule every request for each follows,
// and the WAVE resources built into the executable (whole .wav files by id).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

// Each sound by what it accompanies; the value is its WAVE resource id. (Wave
// 158 is built in as well but nothing in the game asks for it.)
enum SoundId {
  SOUND_TITLE = 145,            // the title tune
  SOUND_BOUNCE = 156,           // a ball off a side wall
  SOUND_GAME_OVER = 157,        // a ship reached the sling
  SOUND_DETONATION = 159,       // a NUKE goes off
  SOUND_PICKUP = 160,           // a ball collects a capsule
  SOUND_LAUNCH = 161,           // a ball leaves the sling
  SOUND_HIGH_SCORE = 162,       // the initials entry begins
  SOUND_HIT = 163,              // a ship or ball destroyed, an armored ship hit
  SOUND_EXPLOSION = 164,        // an armored ship destroyed
  SOUND_FREEZE = 166,           // a FREEZER ball stops a ship
  SOUND_CAPSULE_ARRIVES = 167,  // a capsule enters the screen
  SOUND_TAB_ARRIVES = 168,      // a power tab slides in
  SOUND_TIMEWARP = 169,         // a TIMEWARP tab is triggered
};

// How a request for a sound competes with the one playing: a lower priority
// is dropped while the last sound started is inside its minimum time.
struct SoundRule {
  SoundId sound;
  int priority;
  int minDurationMs;
};

// Every sound the game requests, once, in id order.
// clang-format off
inline constexpr SoundRule kSoundRules[] = {
    // sound                 priority  minimum ms
    {SOUND_TITLE,            5,  12000},
    {SOUND_BOUNCE,           1,    250},
    {SOUND_GAME_OVER,        5,   4000},
    {SOUND_DETONATION,       4,   3000},
    {SOUND_PICKUP,           2,    800},
    {SOUND_LAUNCH,           1,    350},
    {SOUND_HIGH_SCORE,       5,   2000},
    {SOUND_HIT,              2,    400},
    {SOUND_EXPLOSION,        3,   2000},
    {SOUND_FREEZE,           2,    400},
    {SOUND_CAPSULE_ARRIVES,  4,    160},
    {SOUND_TAB_ARRIVES,      4,    800},
    {SOUND_TIMEWARP,         4,   2700},
};
// clang-format on

constexpr bool rulesInIdOrder() {
  for (std::size_t i = 1; i < std::size(kSoundRules); ++i) {
    if (kSoundRules[i - 1].sound >= kSoundRules[i].sound) return false;
  }
  return true;
}
static_assert(rulesInIdOrder(), "one rule per sound, in id order");

// The rule of a sound; every SoundId has one row.
constexpr const SoundRule& soundRule(SoundId sound) {
  for (const SoundRule& rule : kSoundRules) {
    if (rule.sound == sound) return rule;
  }
  return kSoundRules[0];  // not reached: the table names every sound
}

struct WaveResource {
  int id;
  const std::uint8_t* data;
  std::size_t size;
};

// Null when there is no wave with that id.
const WaveResource* findWave(int id);
// Every wave, in id order, and how many there are.
const WaveResource* allWaves();
int waveCount();
