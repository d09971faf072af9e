#include "play/primary_mode.h"

#include "engine/dirty_grid.h"

namespace {
const Pen kBackgroundPen(rgb(8, 8, 32));
}

PrimaryMode::PrimaryMode(int id, const char* name) : GameMode(id, name) {}

int PrimaryMode::enter() {
  dirtyGrid.markRect(0, 0, DirtyGrid::kScreenWidth, DirtyGrid::kScreenHeight);
  return 1;
}

int PrimaryMode::update(int) {
  ++stateTimer;
  return 1;
}

void PrimaryMode::draw(Canvas& dc) {
  const Pen* old = dc.selectPen(&kBackgroundPen);
  for (int y = 0; y < DirtyGrid::kScreenHeight; ++y) {
    dc.moveTo(0, y);
    dc.lineTo(DirtyGrid::kScreenWidth, y);
  }
  dc.selectPen(old);
  dirtyGrid.markRect(0, 0, DirtyGrid::kScreenWidth, DirtyGrid::kScreenHeight);
}
