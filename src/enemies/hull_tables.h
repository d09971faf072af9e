// The seeds and flip flags from which the ships' hulls are generated.
#pragma once

struct HullSeedEntry {
  int seed;
  int flipped;
};

constexpr int kStandardHullCount = 152;
constexpr int kArmoredHullCount = 10;
extern const HullSeedEntry standardShipHulls[kStandardHullCount];
extern const HullSeedEntry armoredShipHulls[kArmoredHullCount];
