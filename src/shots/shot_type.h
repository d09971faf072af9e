// A ball's shot type, kept in its NamedObject id.
#pragma once

enum ShotType {
  SHOT_PLAIN = -1,
  SHOT_MASSIVE = 0,
  SHOT_FREEZER = 1,
  SHOT_NUKE = 2,
  SHOT_EXPLOSIVE = 3,
  SHOT_ECHO = 4,
  SHOT_FRAG = 5,
  SHOT_SHOTGUN = 6,
  SHOT_X_FRAG = 7,
  SHOT_X_SHOT = 8,
};

constexpr int kShotTypeCount = 9;
constexpr int kShotNameSize = 14;
// Rows 0 to 8: "MASSIVE" ... "X SHOT".
extern const char shotTypeNames[kShotTypeCount][kShotNameSize];
