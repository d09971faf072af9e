/*
 * Holds the shot names in ShotType order; PLAIN, being -1, has no row.
 */
#include "shots/shot_type.h"

const char shotTypeNames[kShotTypeCount][kShotNameSize] = {
    "MASSIVE", "FREEZER", "NUKE", "EXPLOSIVE", "ECHO", "FRAG", "SHOTGUN", "X FRAG", "X SHOT",
};
