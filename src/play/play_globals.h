// The game-wide state that the play mode owns and the game objects read and
// write: the two object lists, the time-stop and time-warp counters, the shot
// statistics, the special-shot ammunition, the shared pens and spark emitters.
#pragma once

#include "engine/line_emitter.h"
#include "engine/object_list.h"
#include "platform/canvas.h"

// What shots can hit: ships, capsules and power tabs.
extern ObjectList targetList;
// Balls and effects: death rings, fail zaps, mines, smoke.
extern ObjectList effectList;

extern int stepFrames;  // frames still to run before the game pauses itself
extern int timeStopCount;
extern int timeWarpCount;
extern int shotsFired;
extern int shotsMissed;
extern int shotHits;
extern int specialShotsLeft;  // -1: none
extern int specialShotType;
extern float sharpshooterPercent;

// Puts the counters above back to the values a process starts with (which
// are not a game's start: specialShotsLeft is -1 until the first game, 0 from
// then on), so that a second game in one process starts as the first did.
void resetPlayGlobals();

// Made by createSharedPensAndEmitters, gone after destroySharedPensAndEmitters;
// null in between.
extern Pen* whitePen;
extern Pen* bluePen;
extern Pen* greenPen;
extern Pen* yellowPen;
extern Pen* redPen;
extern Pen* darkGreenPen;
extern Pen* orangePen;
constexpr int kRainbowPenCount = 10;
extern Pen* rainbowPens[kRainbowPenCount];

extern LineEmitter* redSparks;
extern LineEmitter* dropSparks;
extern LineEmitter* greenSparks;
extern LineEmitter* orangeSparks;
extern LineEmitter* damageSparks;
extern LineEmitter* ringSparks;

// The play mode's construction and destruction call these; tests of game
// objects call them directly.
void createSharedPensAndEmitters();
void destroySharedPensAndEmitters();
// Every emitter, in drawing order.
constexpr int kEmitterCount = 6;
LineEmitter* const* allEmitters();
