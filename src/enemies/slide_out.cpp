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

// How hard the black hole at (x, y) pulls o: the distance between them (at
// least 1) and, in bearing, the direction from o to the hole. Within 10
// pixels o is destroyed as well.
float pullOf(float x, float y, GameObject& o, float& bearing, void (*destroy)(GameObject&)) {
  float d = distance(x, y, o.x, o.y);
  bearing = angleToward(o.x, o.y, x, y, 0.0f, 0.0f);
  if (d < 1.0f) {
    d = 1.0f;
    destroy(o);
  } else if (d < 10.0f) {
    destroy(o);
  }
  return d;
}

// Pieces thrown towards the middle of the screen: count of them, a twentieth
// of pi apart from firstAngle, each with a sideways speed of 1 to 6 drawn at
// random.
template <typename Piece>
void scatter(const SlideOut& tab, int count, float firstAngle) {
  for (int k = 0; k < count; ++k) {
    const float a = firstAngle + static_cast<float>(k) * kPi / 20.0f;
    const int r = nextRandom();
    const float vx = (static_cast<float>(r) * kSpreadScale + 1.0f) * static_cast<float>(-tab.side);
    Piece* piece = new (std::nothrow) Piece(tab.x, tab.y, vx, -4.0f * portable::cos(a));
    if (piece) effectList.append(piece);
  }
}

// Eleven fragments fanned over half a turn towards the middle of the screen.
void throwFragments(const SlideOut& tab) {
  const float side = static_cast<float>(tab.side);
  for (int k = 0; k <= 10; ++k) {
    const float a = kPi / 4.0f + static_cast<float>(k) * kPi / 20.0f;
    Ball* f = flyingBall(SHOT_X_FRAG, tab.x, tab.y, -4.0f * side * portable::sin(a),
                         4.0f * side * portable::cos(a));
    if (f) effectList.append(f);
  }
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
  frame += 1;
  slide();
  if (power == ACTIVE_BARRIER)
    sweepBarrier();
  else if (power == ACTIVE_BLACKHOLE)
    pullIntoBlackHole();
}

// Slides in over frames 1 to 50, waits at parkX until 450, slides back out by
// 500 and is gone in 501; an active effect keeps the same timetable.
void SlideOut::slide() {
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
}

// Every ship and every flying ball within 5 pixels of the barrier's line.
void SlideOut::sweepBarrier() {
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
}

// Ships are displaced by 20 / d pixels, balls accelerated by 70 / d.
void SlideOut::pullIntoBlackHole() {
  for (NamedObject* n = targetList.first(); n; n = targetList.next()) {
    GameObject* t = static_cast<GameObject*>(n);
    if (!isShip(*t) || t->dead) continue;
    float a = 0;
    const float d = pullOf(x, y, *t, a, destroyShip);
    t->x += portable::sin(a) * 20.0f / d;
    t->y -= portable::cos(a) * 20.0f / d;
  }
  // The play mode is walking targetList with this same cursor.
  targetList.find(this);
  for (NamedObject* n = effectList.first(); n; n = effectList.next()) {
    GameObject* g = static_cast<GameObject*>(n);
    if (!isFlyingBall(*g)) continue;
    Ball* b = static_cast<Ball*>(g);
    float a = 0;
    const float d = pullOf(x, y, *b, a, destroyBall);
    b->vx += portable::sin(a) * 70.0f / d;
    b->vy -= portable::cos(a) * 70.0f / d;
  }
}

int SlideOut::activate(Ball& ball) {
  switch (power) {
    case POWER_NUKE:
      appendRing(x, y, 500);
      soundPlayer.play(SOUND_DETONATION);
      return spend();
    case POWER_BARRIER:
      return becomeActive(ACTIVE_BARRIER);
    case POWER_TIMESTOP:
      timeStopCount += 1;
      return becomeActive(ACTIVE_TIMESTOP);
    case POWER_BLACKHOLE:
      return becomeActive(ACTIVE_BLACKHOLE);
    case POWER_L_BEND:
      // Same speed, turned to fly to the right; the ball flies on.
      ball.vx = distance(0.0f, 0.0f, ball.vx, ball.vy);
      ball.vy = 0;
      spend();
      return 0;
    case POWER_FRAG:
      throwFragments(*this);
      soundPlayer.play(SOUND_HIT);
      return spend();
    case POWER_SMOKE:
      scatter<Smoke>(*this, 6, kPi / 2.0f);
      soundPlayer.play(SOUND_HIT);
      return spend();
    case POWER_MINES:
      scatter<Mine>(*this, 11, kPi / 4.0f);
      soundPlayer.play(SOUND_HIT);
      return spend();
    case POWER_TIMEWARP:
      timeWarpCount += 1;
      soundPlayer.play(SOUND_TIMEWARP);
      return becomeActive(ACTIVE_TIMEWARP);
    default:
      // An active effect lets the ball pass.
      return 0;
  }
}

int SlideOut::spend() {
  dead = 1;
  return 1;
}

int SlideOut::becomeActive(int activePower) {
  power = activePower;
  return 1;
}

void SlideOut::draw(Canvas& canvas) {
  switch (power) {
    case ACTIVE_BARRIER:
      drawBarrier(canvas);
      break;
    case ACTIVE_TIMESTOP:
    case ACTIVE_TIMEWARP:
      drawRipple(canvas);
      break;
    case ACTIVE_BLACKHOLE:
      drawBlackHole(canvas);
      break;
    default:
      if (power >= POWER_NUKE && power <= POWER_TIMEWARP) drawTab(canvas);
      break;
  }
}

// Two dashed arcs of radius 15 whose dashes creep round every three frames,
// with the yellow power name between them.
void SlideOut::drawTab(Canvas& canvas) {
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
}

namespace {

// Which of the barrier's three looks a frame shows.
int flicker() {
  return nextRandom() % 3;
}

}  // namespace

void SlideOut::keepDrawingEffects() {
  if (power == ACTIVE_BARRIER) flicker();
}

// One draw every frame, painted or not: the line flickers, and fades to a
// sparse dark flicker while the tab slides out.
void SlideOut::drawBarrier(Canvas& canvas) {
  const int r = flicker();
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
}

// A ripple circle growing by a pixel a frame, restarting every 40: blue for a
// time stop, red for a time warp.
void SlideOut::drawRipple(Canvas& canvas) {
  const Pen* old = canvas.selectPen(power == ACTIVE_TIMESTOP ? bluePen : redPen);
  drawMarkedCircle(canvas, x, y, frame % 40);
  canvas.selectPen(old);
}

// Six spiral arms that turn by 0.04 radians a frame.
void SlideOut::drawBlackHole(Canvas& canvas) {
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
}
