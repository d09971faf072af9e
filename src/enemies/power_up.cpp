/*
 * Moves a capsule across the screen until it leaves by the side it is heading for or its lifetime
 * runs out, and draws it with the name of the shot it carries.
 */
#include "enemies/power_up.h"

#include "engine/dirty_grid.h"
#include "engine/random.h"
#include "engine/screen.h"
#include "play/play_globals.h"
#include "shots/shot_type.h"

PowerUp::PowerUp(float px, float py, int type) : GameObject(0, "GO_POWERUP"), shotType(type) {
  x = px;
  y = py;
  category = CAT_POWERUP;
  // Heads for the farther side: right from the left half, otherwise left.
  vx = px < static_cast<float>(kScreenWidth / 2) ? 1.0f : -1.0f;
  // A draw of 0 to 999 gives a vertical drift of -0.5 to 0.499 pixels per update.
  vy = static_cast<float>(nextRandom() % 1000 - 500) * 0.001f;
}

void PowerUp::update() {
  x = x + vx;
  y = y + vy;
  if ((vx < 0 && x < -20.0f) || (vx > 0 && x > 308.0f)) dead = 1;
  // A lifetime of 400 ends in the 400th update; one set to 0 never counts down.
  if (lifetime > 0) {
    lifetime -= 1;
    if (lifetime == 0) dead = 1;
  }
}

// Two chevrons whose colour steps red, blue, green every four drawn frames,
// with the shot type's name between them.
void PowerUp::draw(Canvas& canvas) {
  // Stepped before the colour is chosen, so the first red lasts three frames (1 to 3) and blue
  // starts at 4.
  keepDrawingEffects();
  const Pen* pens[3] = {redPen, bluePen, greenPen};
  const Pen* old = canvas.selectPen(pens[(animFrame / 4) % 3]);
  canvas.moveTo(static_cast<int>(x - 20), static_cast<int>(y - 5));
  canvas.lineTo(static_cast<int>(x), static_cast<int>(y - 10));
  canvas.lineTo(static_cast<int>(x + 20), static_cast<int>(y - 5));
  canvas.moveTo(static_cast<int>(x - 20), static_cast<int>(y + 5));
  canvas.lineTo(static_cast<int>(x), static_cast<int>(y + 10));
  canvas.lineTo(static_cast<int>(x + 20), static_cast<int>(y + 5));
  ClosedRect b;
  getBounds(b);
  dirtyGrid.markRect(b.left, b.top, b.right, b.bottom);
  if (shotType >= 0 && shotType < kShotTypeCount)
    drawLabel(canvas, shotTypeNames[shotType], kShotNameSize, rgb(255, 0, 255));
  canvas.selectPen(old);
}

ClosedRect& PowerUp::getBounds(ClosedRect& r) {
  return centredBounds(r, 25.0f, 17.0f);
}
