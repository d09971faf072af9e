// The power tabs: the nine powers a tab can carry, the four effects that stay
// active after a ball triggers one, and the tab itself.
#pragma once

#include "engine/game_object.h"

class Ball;

enum PowerKind {
  POWER_NUKE = 0,
  POWER_BARRIER = 1,
  POWER_TIMESTOP = 2,
  POWER_BLACKHOLE = 3,
  POWER_L_BEND = 4,
  POWER_FRAG = 5,
  POWER_SMOKE = 6,
  POWER_MINES = 7,
  POWER_TIMEWARP = 8,
  ACTIVE_BARRIER = 10,
  ACTIVE_TIMESTOP = 11,
  ACTIVE_BLACKHOLE = 12,
  ACTIVE_TIMEWARP = 13,
};

constexpr int kPowerCount = 9;
constexpr int kPowerNameSize = 14;
// Rows 0 to 8: "NUKE" ... "TIMEWARP".
extern const char powerNames[kPowerCount][kPowerNameSize];

// A power tab: slides in from a side edge, waits, slides out; a ball that
// touches it triggers its power.
class SlideOut : public GameObject {
 public:
  SlideOut(int side, float y, int power);
  ~SlideOut() override;  // gives back the time stop or time warp it holds

  void update() override;
  void draw(Canvas& canvas) override;
  // A barrier's flicker is a draw from the shared generator every frame.
  void keepDrawingEffects() override;
  ClosedRect& getBounds(ClosedRect& r) override;
  // Triggers the power; the result becomes the ball's dead flag.
  int activate(Ball& ball);

  int power;
  int frame = 0;
  int side;

 private:
  void slide();
  void sweepBarrier();
  void pullIntoBlackHole();
  // The tab is used up: it goes, and so does the ball (returns 1).
  int spend();
  // The tab stays, now holding its effect; the ball goes (returns 1).
  int becomeActive(int activePower);
  void drawTab(Canvas& canvas);
  void drawBarrier(Canvas& canvas);
  void drawRipple(Canvas& canvas);
  void drawBlackHole(Canvas& canvas);
};
