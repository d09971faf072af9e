/*
 * Holds the counters, pens and spark emitters that the play mode shares with the game objects, and
 * builds and frees the drawing tools among them. Emitters are given pens, so pens are made first
 * and freed last. The counters live apart from that cycle: resetPlayGlobals sets them without
 * touching pens or emitters.
 */
#include "play/play_globals.h"

#include "engine/geometry.h"

// targetList and effectList are defined with the other static singletons, in
// the order the program needs them constructed.

int stepFrames = 0;
// While this is not 0, spawnOnSchedule sends no standard or armored ships; capsules and tabs still
// come.
int timeStopCount = 0;
int timeWarpCount = 0;
int shotsFired = 0;
int shotsMissed = 0;
int shotHits = 0;
// reloadSling lowers this at each load while it is 0 or more: from 2, two special balls bring it
// to 0, then a plain one to -1, where it rests.
int specialShotsLeft = -1;
int specialShotType = 0;
float sharpshooterPercent = 0;

// Each variable above, with the value its definition gives it: one added
// above is added here too.
void resetPlayGlobals() {
  stepFrames = 0;
  timeStopCount = 0;
  timeWarpCount = 0;
  shotsFired = 0;
  shotsMissed = 0;
  shotHits = 0;
  specialShotsLeft = -1;
  specialShotType = 0;
  sharpshooterPercent = 0;
}

Pen* whitePen = nullptr;
Pen* bluePen = nullptr;
Pen* greenPen = nullptr;
Pen* yellowPen = nullptr;
Pen* redPen = nullptr;
Pen* darkGreenPen = nullptr;
Pen* orangePen = nullptr;
Pen* rainbowPens[kRainbowPenCount] = {};

LineEmitter* redSparks = nullptr;
LineEmitter* dropSparks = nullptr;
LineEmitter* greenSparks = nullptr;
LineEmitter* orangeSparks = nullptr;
LineEmitter* damageSparks = nullptr;
LineEmitter* ringSparks = nullptr;

namespace {

// The same emitters as the named pointers above, in drawing order; the named pointers own them.
LineEmitter* emitters[kEmitterCount] = {};

LineEmitter* makeEmitter(int capacity, const Pen* pen, int lineLength, float angleMin,
                         float angleMax, float speedMin, float speedMax, int lifeMin, int lifeMax) {
  LineEmitter* e = new LineEmitter(capacity, pen, lineLength);
  e->angleMin = angleMin;
  e->angleMax = angleMax;
  e->speedMin = speedMin;
  e->speedMax = speedMax;
  e->lifeMin = lifeMin;
  e->lifeMax = lifeMax;
  return e;
}

// Each index about 81 degrees round the colour circle from the one before;
// red is kept at half intensity.
Colour rainbowColour(int i) {
  // Multiplying before dividing keeps the quarter degrees: index 1 gives 80, index 2 gives 161.
  // Index 5 gives 403, which the next line brings back to 43.
  int h = 323 * i / 4;
  if (h > 355) h = h - 360 * ((h + 4) / 360);
  float r = 0, g = 0, b = 0;
  hsvToRgb(static_cast<float>(h), 1.0f, 1.0f, r, g, b);
  return rgb(static_cast<int>(r * 128.0f), static_cast<int>(g * 255.0f),
             static_cast<int>(b * 255.0f));
}

template <typename T>
void release(T*& p) {
  // Nulling the caller's pointer makes a second release harmless, since deleting null does
  // nothing.
  delete p;
  p = nullptr;
}

}  // namespace

void createSharedPensAndEmitters() {
  // Frees any earlier set, so calling this twice leaks nothing.
  destroySharedPensAndEmitters();
  whitePen = new Pen(rgb(255, 255, 255));
  bluePen = new Pen(rgb(0, 0, 255));
  greenPen = new Pen(rgb(0, 255, 0));
  yellowPen = new Pen(rgb(255, 255, 0));
  redPen = new Pen(rgb(255, 0, 0));
  darkGreenPen = new Pen(rgb(0, 128, 0));
  orangePen = new Pen(rgb(255, 128, 0));
  for (int i = 0; i < kRainbowPenCount; ++i) rainbowPens[i] = new Pen(rainbowColour(i));

  redSparks = makeEmitter(300, redPen, 4, 0, kTwoPi, 4, 6, 10, 30);
  dropSparks = makeEmitter(400, redPen, 4, 0, kTwoPi, 1, 2, 8, 10);
  greenSparks = makeEmitter(100, greenPen, 4, 0, kTwoPi, 4, 6, 10, 30);
  orangeSparks = makeEmitter(100, orangePen, 4, 0, kTwoPi, 6, 6, 30, 30);
  damageSparks = makeEmitter(400, whitePen, 2, kPi * 10.0f / 31.0f, kPi / 3.0f, 0.4f, 1.0f, 8, 20);
  ringSparks = makeEmitter(150, redPen, 3, 0, kTwoPi, 0, 0, 3, 10);
  // An added emitter needs a place here and a higher kEmitterCount; an entry left out would be
  // null, and the update and draw loops do not test for that.
  LineEmitter* const order[kEmitterCount] = {redSparks,    dropSparks,   greenSparks,
                                             orangeSparks, damageSparks, ringSparks};
  for (int i = 0; i < kEmitterCount; ++i) emitters[i] = order[i];
}

void destroySharedPensAndEmitters() {
  release(redSparks);
  release(dropSparks);
  release(greenSparks);
  release(orangeSparks);
  release(damageSparks);
  release(ringSparks);
  // release nulls only the named pointers, so these copies would otherwise point at freed
  // emitters.
  for (LineEmitter*& e : emitters) e = nullptr;
  release(whitePen);
  release(bluePen);
  release(greenPen);
  release(yellowPen);
  release(redPen);
  release(darkGreenPen);
  release(orangePen);
  for (Pen*& p : rainbowPens) release(p);
}

LineEmitter* const* allEmitters() {
  return emitters;
}
