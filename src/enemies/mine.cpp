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
void Mine::draw(Canvas& dc) {
  const int ix = static_cast<int>(x);
  const int iy = static_cast<int>(y);
  if (age <= 50 || (age / 12) % 2 == 1) {
    const Pen* old = dc.selectPen(yellowPen);
    dc.moveTo(ix, iy - 2);
    dc.lineTo(ix, iy + 2);
    dc.selectPen(old);
  }
  const Pen* old = dc.selectPen(greenPen);
  dc.moveTo(ix - 2, iy - 2);
  dc.lineTo(ix - 2, iy + 2);
  dc.moveTo(ix + 2, iy - 2);
  dc.lineTo(ix + 2, iy + 2);
  dc.selectPen(old);
  dirtyGrid.markRect(ix - 2, iy - 2, ix + 3, iy + 3);
}

Rect& Mine::getBounds(Rect& r) {
  r.left = static_cast<int>(x - 2);
  r.top = static_cast<int>(y - 2);
  r.right = static_cast<int>(x + 2);
  r.bottom = static_cast<int>(y + 2);
  return r;
}
