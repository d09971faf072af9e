// The one game mode: the title screen with the high-score table, play, the
// game-over pause and the entry of initials for a new high score.
#pragma once

#include <functional>
#include <string>

#include "engine/art_object.h"
#include "engine/object_list.h"
#include "play/high_score_folder.h"
#include "play/high_scores.h"
#include "shell/game_mode.h"

class Ball;
class GameObject;

enum PlayState {
  TITLE = 0,
  PLAYING = 1,
  GAME_OVER = 2,
  ENTER_INITIALS = 4,
};

// A drag that is not in progress.
constexpr int kNoDrag = -10000;
// Frames from letting a ball go to the next ball in an empty sling.
constexpr int kReloadFrames = 20;

// The accuracy multiplier of the scoring: 1 below 25 %, then one more for
// every 25 % up to 5 at 100 % and above.
int accuracyMultiplier(float percent);
// (hits - misses) / fired x 100, the difference in integers; fired must be > 0.
float accuracyPercent(int hits, int misses, int fired);

// "PAUSED" across the middle of the screen, drawn and marked as every frame
// of a paused game draws it.
void drawPauseNotice(Canvas& canvas);

class PrimaryMode : public GameMode {
 public:
  using enum PlayState;
  using State = PlayState;

  // scoreFile: where the high-score table is read from and written to; null:
  // hiscores.dat in the game's data folder.
  PrimaryMode(int modeId, const char* modeName, const char* scoreFile = nullptr);
  ~PrimaryMode() override;
  PrimaryMode(const PrimaryMode&) = delete;
  PrimaryMode& operator=(const PrimaryMode&) = delete;

  int enter() override;
  int leave() override;
  int update(int step) override;
  void draw(Canvas& canvas) override;
  void keepDrawingEffects() override;
  LResult handleMessage(const Message& msg) override;

  // Resets everything for a new game and starts it.
  void startGame();

  Ball* slingBall = nullptr;  // not owned; found anew every frame
  int dragStartX = kNoDrag;
  int dragStartY = 0;
  int reloadTimer = 0;
  int waveClock = 0;
  int shipsSpawned = 0;
  int state = TITLE;
  int stateTimer = 0;
  int newHighScore = 0;
  int armoredShipsSpawned = 0;
  int score = 0;  // tens of points
  int level = 0;
  ArtObject* background = nullptr;  // owned by the art cache
  HighScoreRow highScores[kHighScoreRows] = {};
  char initials[4] = {};

  // Empty once a replay has put its recorded table in: that table stays in memory.
  std::string highScoreFile;
  // Where a new row goes once its initials are in: when empty, straight into
  // the table's folder with no file for the row; a recorder takes the row
  // over to save it with the game's recording once that is complete.
  std::function<void(const NewHighScore&)> keepNewHighScore;

 private:
  // The sling, the drag, the schedule's counters, level and score back to
  // their start, as construction and every new game need them.
  void resetRound();
  // The steps of a frame's update, in the order update runs them.
  void countStep();
  void endGameOver();
  void updateTargets();
  void loseGame(const GameObject& ship);
  void updateEffects();
  void reloadSling();
  void spawnOnSchedule();
  // The title screen again, the whole screen redrawn, its music started.
  void returnToTitle();
  void drawBackground(Canvas& canvas);
  void drawTitleTexts(Canvas& canvas);
  void drawPlayingTexts(Canvas& canvas);
  // The HUD works the accuracy out as it shows it, from ten shots on, and
  // the score's multiplier reads it from there. False below ten shots.
  bool workOutSharpshooter();
  void drawInitialsTexts(Canvas& canvas);
  void typeInitial(int key);
};

// The play mode when it is the current mode, else null (the shell's mode
// stack holds modes by their base class).
PrimaryMode* playMode();
