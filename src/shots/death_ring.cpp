#include "shots/death_ring.h"

#include <new>

#include "enemies/enemy_ship.h"
#include "engine/dirty_grid.h"
#include "engine/geometry.h"
#include "engine/portable_math.h"
#include "engine/random.h"
#include "engine/sound_player.h"
#include "play/play_globals.h"
#include "shots/sparks.h"

DeathRing::DeathRing(float cx, float cy, int maxR)
    : GameObject(0, "GO_DEATH_RING"), maxRadius(maxR) {
  x = cx;
  y = cy;
  category = CAT_EFFECT;
}

void DeathRing::update() {
  // Every ship is tested, even one already flagged dead this frame: it gets
  // the sparks and the sound again.
  const float reach = static_cast<float>(radius);
  for (NamedObject* n = targetList.first(); n; n = targetList.next()) {
    GameObject* t = static_cast<GameObject*>(n);
    if (!isShip(*t)) continue;
    if (distance(x, y, t->x, t->y) > reach) continue;
    EnemyShip* ship = static_cast<EnemyShip*>(t);
    ship->takeBlast(10);
  }

  for (int i = 0; i < 40; ++i) {
    const float a = static_cast<float>(nextRandom()) * kTwoPi / 32767.0f;
    burst(ringSparks, 1, static_cast<int>(x + reach * portable::sin(a)),
          static_cast<int>(y + reach * portable::cos(a)));
  }

  radius += 5;
  if (radius > maxRadius) dead = 1;
}

// Three closed 20-sided polygons 3 pixels apart: the outer one white, the two
// inner ones red.
void DeathRing::draw(Canvas& canvas) {
  const Pen* old = canvas.selectPen(redPen);
  for (int i = 0; i < 3; ++i) {
    canvas.selectPen(i == 0 ? whitePen : redPen);
    drawMarkedCircle(canvas, x, y, radius - 3 * i);
  }
  canvas.selectPen(old);
}

ClosedRect& DeathRing::getBounds(ClosedRect& r) {
  return centredBounds(r, static_cast<float>(radius), static_cast<float>(radius));
}

void appendRing(float x, float y, int maxRadius) {
  DeathRing* ring = new (std::nothrow) DeathRing(x, y, maxRadius);
  if (ring) effectList.append(ring);
}

namespace {

// The circle's 21 corners always fall on the same angles: their sines and
// cosines are worked out once (a ring draws three circles a frame).
struct CircleCorners {
  float sin[21];
  float cos[21];
  CircleCorners() {
    sin[0] = portable::sin(0.0f);
    cos[0] = portable::cos(0.0f);
    for (int k = 1; k <= 20; ++k) {
      const float th = static_cast<float>(k) * kPi / 10.0f;
      sin[k] = portable::sin(th);
      cos[k] = portable::cos(th);
    }
  }
};

}  // namespace

void drawMarkedCircle(Canvas& canvas, float x, float y, int radius) {
  static const CircleCorners corners;
  const float r = static_cast<float>(radius);
  const int ix = static_cast<int>(x);
  const int iy = static_cast<int>(y);
  canvas.moveTo(ix, iy + radius);
  int prevX = static_cast<int>(x + r * corners.sin[0]);
  int prevY = static_cast<int>(y + r * corners.cos[0]);
  for (int k = 1; k <= 20; ++k) {
    const float s = corners.sin[k];
    const float c = corners.cos[k];
    canvas.lineTo(static_cast<int>(ix + r * s), static_cast<int>(iy + r * c));
    const int markX = static_cast<int>(x + r * s);
    const int markY = static_cast<int>(y + r * c);
    dirtyGrid.markLine(prevX, prevY, markX, markY);
    prevX = markX;
    prevY = markY;
  }
}
