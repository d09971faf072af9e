/*
 * Takes the play mode from construction through each new game and back to the title. The
 * constructor makes the shared pens and emitters before anything can be drawn, and the destructor
 * frees them. startGame builds on resetRound and also clears the shared counters and both object
 * lists, so nothing from the last game carries over.
 */
#include "play/primary_mode.h"

#include "engine/dirty_grid.h"
#include "engine/object_list.h"
#include "engine/sound_player.h"
#include "platform/game_folders.h"
#include "play/play_globals.h"
#include "resources/art_names.h"
#include "shell/mode_stack.h"
#include "shell/shell_globals.h"

PrimaryMode::PrimaryMode(int modeId, const char* modeName, const char* scoreFile)
    : GameMode(modeId, modeName), highScoreFile(scoreFile ? scoreFile : dataPath(kHighScoreFile)) {
  background = dirtyGrid.getArt(art::kBackground);
  createSharedPensAndEmitters();

  resetRound();
  state = TITLE;
  paused = 0;
  stepFrames = 0;
  stateTimer = 0;

  soundPlayer.play(SOUND_TITLE);
  startHighScores(highScores, highScoreFile);
}

PrimaryMode::~PrimaryMode() {
  destroySharedPensAndEmitters();
}

int PrimaryMode::enter() {
  dirtyGrid.markScreen();
  return 1;
}

int PrimaryMode::leave() {
  return 0;
}

void PrimaryMode::resetRound() {
  slingBall = nullptr;
  dragStartX = kNoDrag;
  shipsSpawned = 0;
  waveClock = 0;
  // With the timer at 0, the first reloadSling of a game loads a ball at once instead of waiting
  // kReloadFrames.
  reloadTimer = 0;
  level = 0;
  score = 0;
}

void PrimaryMode::startGame() {
  resetRound();
  armoredShipsSpawned = 0;

  state = PLAYING;
  stateTimer = 0;

  specialShotsLeft = 0;
  paused = 0;
  stepFrames = 0;

  shotsMissed = 0;
  shotHits = 0;
  shotsFired = 0;
  sharpshooterPercent = 0;

  // Cuts off the title sound so the game's first sound is heard whatever its
  // priority.
  soundPlayer.stop();

  timeWarpCount = 0;
  timeStopCount = 0;

  emptyList(targetList);
  emptyList(effectList);
}

void PrimaryMode::returnToTitle() {
  state = TITLE;
  stateTimer = 0;
  dirtyGrid.markScreen();
  soundPlayer.play(SOUND_TITLE);
}

PrimaryMode* playMode() {
  // The cast gives null both for another kind of mode and for no mode.
  return dynamic_cast<PrimaryMode*>(currentMode);
}
