// When things arrive during a game, counted in frames of the play mode's wave
// clock: a standard ship every kWavePeriod frames, and a capsule, an armored
// ship and a power tab once in each of their periods, at their phase. Ship
// levels stop rising at kMaxLevelIndex.
#pragma once

constexpr int kWavePeriod = 75;
constexpr int kCapsulePeriod = 1800;
constexpr int kCapsulePhase = 500;
constexpr int kArmoredPeriod = 2000;
constexpr int kArmoredPhase = 1000;
constexpr int kSlideOutPeriod = 2200;
constexpr int kSlideOutPhase = 1200;
constexpr int kMaxLevelIndex = 120;

// The whole schedule as one table, for the checksum that tells recordings of
// other rules apart.
constexpr int kSpawnSchedule[] = {kWavePeriod,   kCapsulePeriod,  kCapsulePhase,  kArmoredPeriod,
                                  kArmoredPhase, kSlideOutPeriod, kSlideOutPhase, kMaxLevelIndex};
