#include "enemies/slide_out.h"

#include <cmath>
#include <new>

#include "enemies/enemy_ship.h"
#include "enemies/mine.h"
#include "engine/dirty_grid.h"
#include "engine/geometry.h"
#include "engine/portable_math.h"
#include "engine/random.h"
#include "engine/screen.h"
#include "engine/sound_player.h"
#include "play/play_globals.h"
#include "shots/ball.h"
#include "shots/death_ring.h"
#include "shots/smoke.h"
#include "shots/sparks.h"

const char powerNames[kPowerCount][kPowerNameSize] = {
    "NUKE", "BARRIER", "TIMESTOP", "BLACKHOLE", "L-BEND", "FRAG", "SMOKE", "MINES", "TIMEWARP",
};

namespace {

// 5 / 32767 in single precision: a random draw scaled to 0 .. 5.
constexpr float kSpreadScale = 0.00015259255f;

bool isFlyingBall(const GameObject& b) {
  return b.category == CAT_SHOT && !b.dead && static_cast<const Ball&>(b).inSling == 0;
}

void destroyShip(GameObject& t) {
  const int tx = static_cast<int>(t.x);
  const int ty = static_cast<int>(t.y);
  burst(redSparks, 40, tx, ty);
  burst(orangeSparks, 40, tx, ty);
  soundPlayer.play(SOUND_HIT);
  t.dead = 1;
}

void destroyBall(GameObject& b) {
  burst(redSparks, 40, static_cast<int>(b.x), static_cast<int>(b.y));
  soundPlayer.play(SOUND_HIT);
  b.dead = 1;
}

}  // namespace

SlideOut::SlideOut(int tabSide, float tabY, int tabPower)
    : GameObject(0, "GO_SLIDEOUT"), power(tabPower), side(tabSide) {
  x = -100.0f;
  y = tabY;
  category = CAT_SLIDEOUT;
}

// Whatever ends the tab, the time stop or time warp it holds ends with it.
SlideOut::~SlideOut() {
  if (power == ACTIVE_TIMESTOP) timeStopCount -= 1;
  if (power == ACTIVE_TIMEWARP) timeWarpCount -= 1;
}

ClosedRect& SlideOut::getBounds(ClosedRect& r) {
  return centredBounds(r, 15.0f, 15.0f);
}

void SlideOut::update() {
  // Slides in over frames 1 to 50, waits at parkX until 450, slides back out
  // by 500 and is gone in 501; an active effect keeps the same timetable.
  frame += 1;
  const int c = frame;
  const float parkX = static_cast<float>(side * kScreenWidth * 0.42 + kScreenWidth / 2);
  const float span = static_cast<float>(side * kScreenWidth * 0.55 + kScreenWidth / 2 - parkX);
  if (c > 500)
    dead = 1;
  else if (c > 450)
    x = static_cast<float>(parkX + (c - 450) * span * 0.02);
  else if (c > 50)
    x = parkX;
  else
    x = static_cast<float>(parkX + (50 - c) * span * 0.02);

  if (power == ACTIVE_BARRIER) {
    for (NamedObject* n = targetList.first(); n; n = targetList.next()) {
      GameObject* t = static_cast<GameObject*>(n);
      if (isShip(*t) && !t->dead && std::fabs(y - t->y) < 5.0f) destroyShip(*t);
    }
    // The play mode is walking targetList with this same cursor.
    targetList.find(this);
    for (NamedObject* n = effectList.first(); n; n = effectList.next()) {
      GameObject* b = static_cast<GameObject*>(n);
      if (isFlyingBall(*b) && std::fabs(y - b->y) < 5.0f) destroyBall(*b);
    }
  } else if (power == ACTIVE_BLACKHOLE) {
    // Ships are displaced by 20 / d pixels, balls accelerated by 70 / d.
    for (NamedObject* n = targetList.first(); n; n = targetList.next()) {
      GameObject* t = static_cast<GameObject*>(n);
      if (!isShip(*t) || t->dead) continue;
      float d = distance(x, y, t->x, t->y);
      const float a = angleToward(t->x, t->y, x, y, 0.0f, 0.0f);
      if (d < 1.0f) {
        d = 1.0f;
        destroyShip(*t);
      } else if (d < 10.0f) {
        destroyShip(*t);
      }
      t->x += portable::sin(a) * 20.0f / d;
      t->y -= portable::cos(a) * 20.0f / d;
    }
    targetList.find(this);
    for (NamedObject* n = effectList.first(); n; n = effectList.next()) {
      GameObject* g = static_cast<GameObject*>(n);
      if (!isFlyingBall(*g)) continue;
      Ball* b = static_cast<Ball*>(g);
      float d = distance(x, y, b->x, b->y);
      const float a = angleToward(b->x, b->y, x, y, 0.0f, 0.0f);
      if (d < 1.0f) {
        d = 1.0f;
        destroyBall(*b);
      } else if (d < 10.0f) {
        destroyBall(*b);
      }
      b->vx += portable::sin(a) * 70.0f / d;
      b->vy -= portable::cos(a) * 70.0f / d;
    }
  }
}

int SlideOut::activate(Ball& ball) {
  switch (power) {
    case POWER_NUKE:
      dead = 1;
      appendRing(x, y, 500);
      soundPlayer.play(SOUND_DETONATION);
      return 1;
    case POWER_BARRIER:
      power = ACTIVE_BARRIER;
      return 1;
    case POWER_TIMESTOP:
      power = ACTIVE_TIMESTOP;
      timeStopCount += 1;
      return 1;
    case POWER_BLACKHOLE:
      power = ACTIVE_BLACKHOLE;
      return 1;
    case POWER_L_BEND:
      // Same speed, turned to fly to the right.
      dead = 1;
      ball.vx = distance(0.0f, 0.0f, ball.vx, ball.vy);
      ball.vy = 0;
      return 0;
    case POWER_FRAG:
      dead = 1;
      for (int k = 0; k <= 10; ++k) {
        const float a = kPi / 4.0f + static_cast<float>(k) * kPi / 20.0f;
        Ball* f = flyingBall(SHOT_X_FRAG, x, y, -4.0f * static_cast<float>(side) * portable::sin(a),
                             4.0f * static_cast<float>(side) * portable::cos(a));
        if (f) effectList.append(f);
      }
      soundPlayer.play(SOUND_HIT);
      return 1;
    case POWER_SMOKE:
      dead = 1;
      for (int k = 0; k <= 5; ++k) {
        const float a = kPi / 2.0f + static_cast<float>(k) * kPi / 20.0f;
        const int r = nextRandom();
        const float svx = (static_cast<float>(r) * kSpreadScale + 1.0f) * static_cast<float>(-side);
        Smoke* s = new (std::nothrow) Smoke(x, y, svx, -4.0f * portable::cos(a));
        if (s) effectList.append(s);
      }
      soundPlayer.play(SOUND_HIT);
      return 1;
    case POWER_MINES:
      dead = 1;
      for (int k = 0; k <= 10; ++k) {
        const float a = kPi / 4.0f + static_cast<float>(k) * kPi / 20.0f;
        const int r = nextRandom();
        const float mvx = (static_cast<float>(r) * kSpreadScale + 1.0f) * static_cast<float>(-side);
        Mine* m = new (std::nothrow) Mine(x, y, mvx, -4.0f * portable::cos(a));
        if (m) effectList.append(m);
      }
      soundPlayer.play(SOUND_HIT);
      return 1;
    case POWER_TIMEWARP:
      power = ACTIVE_TIMEWARP;
      timeWarpCount += 1;
      soundPlayer.play(SOUND_TIMEWARP);
      return 1;
    default:
      // An active effect lets the ball pass.
      return 0;
  }
}

void SlideOut::draw(Canvas& canvas) {
  if (power >= POWER_NUKE && power <= POWER_TIMEWARP) {
    // Two dashed arcs of radius 15 whose dashes creep round every three
    // frames, with the yellow power name between them.
    const Pen* old = canvas.selectPen(redPen);
    const int arcs[2][2] = {{0, 5}, {2, -3}};
    for (const auto& arc : arcs) {
      const int i = arc[0];
      const float dy = static_cast<float>(arc[1]);
      float a = static_cast<float>(((frame / 3) % 3) * kPi / 24 + (i * 0.5 - 0.25) * kPi);
      for (int dash = 0; dash < 4; ++dash) {
        canvas.moveTo(static_cast<int>(x + portable::sin(a) * 15.0f),
                      static_cast<int>(y + dy - portable::cos(a) * 15.0f));
        a += kPi / 12.0f;
        canvas.lineTo(static_cast<int>(x + portable::sin(a) * 15.0f),
                      static_cast<int>(y + dy - portable::cos(a) * 15.0f));
        a += kPi / 24.0f;
      }
    }
    canvas.selectPen(old);
    ClosedRect b;
    getBounds(b);
    dirtyGrid.markRect(b.left, b.top, b.right, b.bottom);
    drawLabel(canvas, powerNames[power], kPowerNameSize, rgb(255, 255, 0));
    return;
  }

  switch (power) {
    case ACTIVE_BARRIER: {
      // One draw every frame, painted or not: the line flickers, and fades
      // to a sparse dark flicker while the tab slides out.
      const int r = nextRandom() % 3;
      const Pen* pen = nullptr;
      if (frame > 450) {
        if (r == 1) pen = darkGreenPen;
      } else if (r == 0) {
        pen = greenPen;
      } else if (r == 1) {
        pen = darkGreenPen;
      }
      if (!pen) return;
      const int iy = static_cast<int>(y);
      const Pen* old = canvas.selectPen(pen);
      canvas.moveTo(0, iy);
      canvas.lineTo(kScreenWidth, iy);
      dirtyGrid.markRect(0, iy, kScreenWidth, static_cast<int>(y + 1));
      canvas.selectPen(old);
      break;
    }
    case ACTIVE_TIMESTOP:
    case ACTIVE_TIMEWARP: {
      // A ripple circle growing by a pixel a frame, restarting every 40.
      const Pen* old = canvas.selectPen(power == ACTIVE_TIMESTOP ? bluePen : redPen);
      drawMarkedCircle(canvas, x, y, frame % 40);
      canvas.selectPen(old);
      break;
    }
    case ACTIVE_BLACKHOLE: {
      // Six spiral arms that turn by 0.04 radians a frame.
      ClosedRect b;
      getBounds(b);
      const Pen* old = canvas.selectPen(bluePen);
      const float a0 = static_cast<float>(frame * 0.04);
      for (int k = 0; k < 6; ++k) {
        const float a = a0 + static_cast<float>(k) * kPi / 3.0f;
        canvas.moveTo(static_cast<int>(x), static_cast<int>(y));
        for (int j = 0; j < 4; ++j) {
          const float aj = a - static_cast<float>(j) * 0.5f;
          const float len = 5.0f * static_cast<float>(j + 1);
          canvas.lineTo(static_cast<int>(x + portable::sin(aj) * len),
                        static_cast<int>(y + portable::cos(aj) * len));
        }
      }
      dirtyGrid.markRect(b.left - 13, b.top - 13, b.right + 13, b.bottom + 13);
      canvas.selectPen(old);
      break;
    }
    default:
      break;
  }
}
