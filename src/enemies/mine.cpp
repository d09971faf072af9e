#include "enemies/mine.h"

#include "enemies/enemy_ship.h"
#include "engine/dirty_grid.h"
#include "engine/geometry.h"
#include "engine/sound_player.h"
#include "play/play_globals.h"
#include "shots/sparks.h"

Mine::Mine(float mx, float my, float mvx, float mvy) : GameObject(0, "GO_MINE"), vx(mvx), vy(mvy) {
  x = mx;
  y = my;
  category = CAT_EFFECT;
}

void Mine::update() {
  vx = vx * 0.95f;
  vy = vy * 0.95f;
  x = x + vx;
  y = y + vy;
  if (vx > 0 && x > 285.0f) vx = -vx;
  if (vx < 0 && x < 3.0f) vx = -vx;
  age += 1;

  // The ship's centre against its own radius, dead or not: a ship doomed
  // earlier this frame can still set a mine off. One ship per mine.
  for (NamedObject* n = targetList.first(); n && !dead; n = targetList.next()) {
    GameObject* t = static_cast<GameObject*>(n);
    if (!isShip(*t)) continue;
    EnemyShip* ship = static_cast<EnemyShip*>(t);
    if (distance(x, y, ship->x, ship->y) > static_cast<float>(ship->radius)) continue;
    ship->takeBlast(30);
    dead = 1;
  }
}

// Three short vertical bars: green outside, yellow in the middle, the yellow
// one blinking every 12 frames once the mine is older than 50 frames.
void Mine::draw(Canvas& canvas) {
  const int ix = static_cast<int>(x);
  const int iy = static_cast<int>(y);
  if (age <= 50 || (age / 12) % 2 == 1) {
    const Pen* old = canvas.selectPen(yellowPen);
    canvas.moveTo(ix, iy - 2);
    canvas.lineTo(ix, iy + 2);
    canvas.selectPen(old);
  }
  const Pen* old = canvas.selectPen(greenPen);
  canvas.moveTo(ix - 2, iy - 2);
  canvas.lineTo(ix - 2, iy + 2);
  canvas.moveTo(ix + 2, iy - 2);
  canvas.lineTo(ix + 2, iy + 2);
  canvas.selectPen(old);
  dirtyGrid.markRect(ix - 2, iy - 2, ix + 3, iy + 3);
}

ClosedRect& Mine::getBounds(ClosedRect& r) {
  return centredBounds(r, 2.0f, 2.0f);
}
