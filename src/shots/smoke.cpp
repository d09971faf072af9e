/*
 * Moves one puff a frame at a time and draws its art centred on the position, marking the covered
 * area in the dirty grid.
 */
#include "shots/smoke.h"

#include "engine/art_object.h"
#include "engine/dirty_grid.h"
#include "resources/art_names.h"

Smoke::Smoke(float cx, float cy, float svx, float svy)
    : GameObject(0, "GO_SMOKE"), vx(svx), vy(svy) {
  x = cx;
  y = cy;
  category = CAT_EFFECT;
}

// The sideways drift dies away by 2 % a frame while the puff accelerates
// upwards to at most 1 pixel per frame.
void Smoke::update() {
  vx = vx * 0.98f;
  vy = vy - 0.05f;
  if (vy < -1.0f) vy = -1.0f;
  x += vx;
  y += vy;
  // Only height ends a puff; its sideways position is not tested.
  if (y < -40.0f) dead = 1;
}

void Smoke::draw(Canvas& canvas) {
  ArtObject* art = dirtyGrid.getArt(art::kSmoke);
  // Without the art both drawing and marking are skipped, while update still moves the puff.
  if (!art || art->frames.empty()) return;
  const int hw = art->frames[0].width() / 2;
  const int hh = art->frames[0].height() / 2;
  art->drawAt(canvas, static_cast<int>(x - hw), static_cast<int>(y - hh), 0, 0);
  dirtyGrid.markRect(static_cast<int>(x - hw), static_cast<int>(y - hh),
                     static_cast<int>(x + hw + 1), static_cast<int>(y + hh + 1));
}

ClosedRect& Smoke::getBounds(ClosedRect& r) {
  return centredBounds(r, 15.0f, 15.0f);
}
