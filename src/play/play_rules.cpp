// The rules of play, run once a frame: objects move and are removed, dead
// ships score, a ship at the sling ends the game, the sling is reloaded and
// ships, capsules and power tabs come on a fixed frame schedule.
#include "enemies/armored_ship.h"
#include "enemies/power_up.h"
#include "enemies/slide_out.h"
#include "enemies/standard_ship.h"
#include "engine/random.h"
#include "engine/sound_player.h"
#include "play/play_globals.h"
#include "play/primary_mode.h"
#include "play/spawn_schedule.h"
#include "shell/shell_globals.h"
#include "shots/ball.h"
#include "shots/fail_zap.h"

namespace {

constexpr int kGameOverFrames = 100;

// Where a new ship enters: 10 to 277.97 across the screen.
float randomShipX() {
  return static_cast<float>(nextRandom() % 10000) * 0.0268f + 10.0f;
}

}  // namespace

int accuracyMultiplier(float percent) {
  if (percent >= 100.0f) return 5;
  if (percent >= 75.0f) return 4;
  if (percent >= 50.0f) return 3;
  if (percent >= 25.0f) return 2;
  return 1;
}

float accuracyPercent(int hits, int misses, int fired) {
  return static_cast<float>(static_cast<double>(hits - misses) / fired * 100.0);
}

int PrimaryMode::update(int /*step*/) {
  if (paused) return 1;
  countStep();
  ++stateTimer;
  if (state == GAME_OVER && stateTimer > kGameOverFrames) endGameOver();

  LineEmitter* const* emitters = allEmitters();
  for (int i = 0; i < kEmitterCount; ++i) emitters[i]->update();

  updateTargets();
  updateEffects();
  if (state != PLAYING) return 1;

  reloadSling();
  spawnOnSchedule();
  return 1;
}

// Single-stepping (F6): the last of the frames asked for pauses the game.
void PrimaryMode::countStep() {
  if (stepFrames > 0) {
    --stepFrames;
    if (stepFrames == 0) paused = 1;
  }
}

// The pause after a lost game is over: on to the initials of a new high
// score, or back to the title.
void PrimaryMode::endGameOver() {
  emptyList(targetList);
  emptyList(effectList);
  if (newHighScore) {
    state = ENTER_INITIALS;
    stateTimer = 0;
    for (char& c : initials) c = 0;
    soundPlayer.play(SOUND_HIGH_SCORE);
  } else {
    returnToTitle();
  }
}

// Ships, capsules and tabs move; a ship at the sling loses the game; the dead
// are removed, each standard ship scoring as it goes.
void PrimaryMode::updateTargets() {
  for (NamedObject* n = targetList.first(); n; n = targetList.next()) {
    auto* obj = static_cast<GameObject*>(n);
    obj->update();
    // A ship as low as the sling's rest height has reached the sling.
    if (isShip(*obj) && obj->y >= kRestHeight && state == PLAYING) loseGame(*obj);
    if (obj->dead) {
      if (obj->category == CAT_SHIP)
        score += accuracyMultiplier(sharpshooterPercent) *
                 (static_cast<StandardShip*>(obj)->levelIndex() + 1);
      targetList.remove(obj);
      delete obj;
    }
  }
}

void PrimaryMode::loseGame(const GameObject& ship) {
  soundPlayer.play(SOUND_GAME_OVER);
  state = GAME_OVER;
  stateTimer = 0;
  newHighScore = isHighScore(highScores, score) ? 1 : 0;
  effectList.append(new FailZap(ship.x, ship.y));
}

// Balls and effects move and the dead are removed; the ball left resting in
// the sling, if any, becomes slingBall.
void PrimaryMode::updateEffects() {
  slingBall = nullptr;
  for (NamedObject* n = effectList.first(); n; n = effectList.next()) {
    auto* obj = static_cast<GameObject*>(n);
    obj->update();
    if (!obj->dead && obj->category == CAT_SHOT && static_cast<Ball*>(obj)->inSling)
      slingBall = static_cast<Ball*>(obj);
    if (obj->dead) {
      effectList.remove(obj);
      delete obj;
    }
  }
}

void PrimaryMode::reloadSling() {
  if (!slingBall) {
    --reloadTimer;
    if (reloadTimer <= 0) {
      int type = specialShotsLeft > 0 ? specialShotType : SHOT_PLAIN;
      if (specialShotsLeft >= 0) --specialShotsLeft;
      effectList.append(new Ball(type));
    }
  } else if (slingBall->shotType() == SHOT_PLAIN && specialShotsLeft > 0) {
    // A plain ball still waiting when special shots are won becomes one.
    slingBall->setShotType(specialShotType);
    --specialShotsLeft;
  }
}

void PrimaryMode::spawnOnSchedule() {
  int n = waveClock;
  waveClock = n + 1;

  if (n % kWavePeriod == 0 && timeStopCount == 0) {
    int i = (nextRandom() % 5 + shipsSpawned) / 20;
    if (i > level) level = i;
    if (i > kMaxLevelIndex) i = kMaxLevelIndex;
    auto* ship = new StandardShip(i);
    ship->y = -15.0f;
    ship->x = randomShipX();
    targetList.append(ship);
    ++shipsSpawned;
  }

  if (waveClock % kCapsulePeriod == kCapsulePhase) {
    int kind = nextRandom() % 7;
    int side = nextRandom() % 2;
    targetList.append(new PowerUp(side == 0 ? 308.0f : -20.0f, 200.0f, kind));
    soundPlayer.play(SOUND_CAPSULE_ARRIVES);
  }

  if (waveClock % kArmoredPeriod == kArmoredPhase && timeStopCount == 0) {
    auto* ship = new ArmoredShip(armoredShipsSpawned % 10);
    ++armoredShipsSpawned;
    ship->y = -25.0f;
    ship->x = randomShipX();
    targetList.append(ship);
  }

  if (waveClock % kSlideOutPeriod == kSlideOutPhase) {
    int kind = nextRandom() % 9;
    float y = static_cast<float>(nextRandom() % 200 + 100);
    int side = 2 * (nextRandom() % 2) - 1;
    targetList.append(new SlideOut(side, y, kind));
    soundPlayer.play(SOUND_TAB_ARRIVES);
  }
}
