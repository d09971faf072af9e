#include "shell/application.h"

#include "enemies/enemy_ship.h"
#include "engine/dirty_grid.h"
#include "engine/random.h"
#include "platform/services.h"
#include "play/play_globals.h"
#include "play/primary_mode.h"
#include "shell/mode_stack.h"
#include "shell/shell_globals.h"

Application::Application() {
  // The hull seed chain starts from the clock, so the draws after each ship
  // spawn differ from game to game.
  hullSeed = static_cast<int>(services().timeGetTime());
  seedRandom(static_cast<std::uint32_t>(hullSeed));
  hullSeed = nextRandom();

  backBuffer_ = services().createCanvas(kScreenWidth, kScreenHeight);

  currentMode = new PrimaryMode(1, "PRIMARY_MODE");
  if (currentMode) {
    modeStack.push(currentMode);
    currentMode->enter();
  }
  stepFrames = 0;
  paused = 0;
}

Application::~Application() {
  // Only the top mode is told to leave; the others are destroyed without it.
  currentMode = modeStack.top();
  if (currentMode) currentMode->leave();
  while (currentMode) {
    modeStack.pop();
    delete currentMode;
    currentMode = modeStack.top();
  }
}

void Application::paint() {
  if (!currentMode) return;
  currentMode->update(0);
  if (!backBuffer_->paints()) {
    // Nobody sees this game: of its drawing only what the rules read.
    currentMode->keepDrawingEffects();
    return;
  }
  Canvas& window = services().beginPaint();
  backBuffer_->resetClip();
  dirtyGrid.rotate();
  currentMode->draw(*backBuffer_);
  dirtyGrid.merge();
  copyMarked(window, dirtyGrid.outputBuffer);
  services().endPaint();
}

void Application::paintPauseNotice() {
  // A paused game shows the notice already.
  if (!currentMode || paused) return;
  Canvas& window = services().beginPaint();
  backBuffer_->resetClip();
  drawPauseNotice(*backBuffer_);
  copyMarked(window, dirtyGrid.currentBuffer);
  services().endPaint();
}

void Application::copyMarked(Canvas& window, int buffer) {
  for (const HalfOpenRect* r = dirtyGrid.firstRect(buffer, nullptr); r;
       r = dirtyGrid.nextRect(buffer, nullptr)) {
    backBuffer_->copyRect(window, *r);
  }
}

void Application::togglePause() {
  paused = paused ? 0 : 1;
}
