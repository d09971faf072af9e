#include "shots/fail_zap.h"

#include "engine/dirty_grid.h"
#include "engine/geometry.h"
#include "engine/portable_math.h"
#include "play/play_globals.h"

FailZap::FailZap(float cx, float cy) : GameObject(0, "GO_FAIL_ZAP") {
  x = cx;
  y = cy;
  category = CAT_EFFECT;
}

void FailZap::update() {
  growth += 2;
  if (growth > 180) dead = 1;
}

// Four square outlines open at the corners, the inner one blue, the others
// red, 2 pixels apart. Each side is a chord of length rho at angles measured
// from straight down, growing towards the right.
void FailZap::draw(Canvas& canvas) {
  static const float kSides[4][2] = {
      {kPi / 3.0f, 2.0f * kPi / 3.0f},
      {5.0f * kPi / 6.0f, 7.0f * kPi / 6.0f},
      {4.0f * kPi / 3.0f, 5.0f * kPi / 3.0f},
      {11.0f * kPi / 6.0f, 13.0f * kPi / 6.0f},
  };
  const Pen* old = canvas.selectPen(redPen);
  const int s = growth / 2;
  const int ix = static_cast<int>(x);
  const int iy = static_cast<int>(y);
  for (int i = 0; i < 4; ++i) {
    const float rho = static_cast<float>(s + 2 * i);
    canvas.selectPen(i == 0 ? bluePen : redPen);
    for (const auto& side : kSides) {
      canvas.moveTo(static_cast<int>(ix + rho * portable::sin(side[0])),
                    static_cast<int>(iy + rho * portable::cos(side[0])));
      canvas.lineTo(static_cast<int>(ix + rho * portable::sin(side[1])),
                    static_cast<int>(iy + rho * portable::cos(side[1])));
    }
  }
  dirtyGrid.markRect(ix - (s + 8), iy - (s + 8), ix + s + 9, iy + s + 9);
  canvas.selectPen(old);
}

ClosedRect& FailZap::getBounds(ClosedRect& r) {
  return centredBounds(r, static_cast<float>(growth), static_cast<float>(growth));
}
