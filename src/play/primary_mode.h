// Stand-in for the play mode until it lands: paints the client area in one
// dark colour and marks what it paints.
#pragma once

#include "shell/game_mode.h"

class Ball;

class PrimaryMode : public GameMode {
 public:
  enum State { TITLE = 0, PLAYING = 1, GAME_OVER = 2, ENTER_INITIALS = 4 };

  PrimaryMode(int id, const char* name);
  int enter() override;
  int update(int) override;
  void draw(Canvas& backBuffer) override;

  Ball* slingBall = nullptr;
  int state = TITLE;
  int stateTimer = 0;
  int score = 0;
  int level = 0;
};
