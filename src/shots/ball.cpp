/*
 * Moves the player's shot from sling to end of flight and applies its effect to what it meets.
 * While in the sling a launched ball is only pulled by the elastic; once it rises past the rest
 * height it counts as fired and from the next frame on is tested against targetList. Its type
 * selects the effect, and balls thrown off join effectList. Balls and targets are never deleted
 * here, only marked dead, and the shared shot counters are kept along the way. Positions are
 * centres, and y grows downwards.
 */
#include "shots/ball.h"

#include <cmath>
#include <new>

#include "enemies/enemy_ship.h"
#include "enemies/power_up.h"
#include "enemies/slide_out.h"
#include "engine/art_object.h"
#include "engine/dirty_grid.h"
#include "engine/geometry.h"
#include "engine/portable_math.h"
#include "engine/sound_player.h"
#include "play/play_globals.h"
#include "resources/art_names.h"
#include "shots/death_ring.h"
#include "shots/sparks.h"

namespace {

constexpr float kLeftPostX = 0.0f;
constexpr float kRightPostX = static_cast<float>(kScreenWidth);
constexpr float kRightWall = 278.0f;
constexpr float kLeftWall = 10.0f;
constexpr float kTopExit = -20.0f;
constexpr float kBottomDrop = kRestHeight + 50.0f;
constexpr float kMaxSpeedX = 144.0f;
constexpr int kElasticY = 460;

const char* spriteFile(int shotType) {
  switch (shotType) {
    case SHOT_MASSIVE:
      return art::kMassiveShot;
    case SHOT_FREEZER:
      return art::kFreezeShot;
    case SHOT_NUKE:
      return art::kNukeShot;
    case SHOT_EXPLOSIVE:
      return art::kExplosiveShot;
    case SHOT_FRAG:
      return art::kFragShot;
    case SHOT_X_FRAG:
      return art::kFragment;
    case SHOT_X_SHOT:
      return art::kPellet;
    default:
      return art::kShot;
  }
}

// Pieces get a smaller collision box than whole balls and never add to shotsMissed.
bool isPiece(int shotType) {
  return shotType == SHOT_X_FRAG || shotType == SHOT_X_SHOT;
}

// The types that are used up by their first contact with a ship.
bool spentOnContact(int shotType) {
  // The other types are spent, if at all, in their own case of the hit functions: a massive shot
  // flies on through a plain ship but dies on an armored one.
  return shotType == SHOT_PLAIN || shotType == SHOT_ECHO || shotType == SHOT_X_FRAG ||
         shotType == SHOT_X_SHOT;
}

// Eight fragments round the ball, the first straight up, then clockwise at 45
// degrees; they go before this ball so the walk now under way skips them.
void burstIntoFragments(Ball& b) {
  for (int j = 0; j < 8; ++j) {
    const float a = static_cast<float>(j) * kPi / 4.0f;
    // Angle 0 is up, hence sine for x and minus cosine for y: j = 2 gives 90 degrees and a
    // velocity of (4, 0), straight to the right.
    Ball* f = flyingBall(SHOT_X_FRAG, b.x, b.y, 4.0f * portable::sin(a), -4.0f * portable::cos(a));
    if (f) effectList.insertBefore(f, &b);
  }
}

// Takes one hit point whatever the shot. The kill sound can follow the hit sound at once because
// both sounds passed in have a higher priority in kSoundRules (3 and 4 against 2), so the hit does
// not hold them back.
void damageArmored(EnemyShip& ship, SoundId killSound) {
  ship.hitPoints -= 1;
  soundPlayer.play(SOUND_HIT);
  if (ship.hitPoints <= 0) {
    ship.dead = 1;
    soundPlayer.play(killSound);
  }
}

// Only the default case marks the ship dead. A freezer stops it and flies on; nuke, frag and
// explosive shots use up the ball and leave a ring or fragments in its place.
void hitShip(Ball& b, EnemyShip& ship) {
  const int tx = static_cast<int>(ship.x);
  const int ty = static_cast<int>(ship.y);
  // A freezer passing over a ship that already stands still makes no sparks and scores no hit, or
  // it would do so in each frame the two overlap.
  if (!(b.shotType() == SHOT_FREEZER && ship.speed <= 0)) {
    burst(redSparks, 40, tx, ty);
    burst(orangeSparks, 40, tx, ty);
    shotHits += 1;
  }
  switch (b.shotType()) {
    case SHOT_FREEZER:
      if (ship.speed > 0) {
        shotHits += 1;
        soundPlayer.play(SOUND_FREEZE);
      }
      ship.speed = 0;
      break;
    case SHOT_NUKE:
      appendRing(b.x, b.y, 500);
      b.dead = 1;
      soundPlayer.play(SOUND_DETONATION);
      break;
    case SHOT_FRAG:
      burstIntoFragments(b);
      soundPlayer.play(SOUND_HIT);
      b.dead = 1;
      break;
    case SHOT_EXPLOSIVE:
      appendRing(b.x, b.y, 100);
      b.dead = 1;
      break;
    default:
      ship.dead = 1;
      soundPlayer.play(SOUND_HIT);
      break;
  }
  if (spentOnContact(b.shotType())) b.dead = 1;
}

// Unlike a plain ship, an armored one is not stopped by a freezer, and it also ends massive shots.
// A frag costs it nothing directly: its fragments take a hit point each when they touch it later.
void hitArmoredShip(Ball& b, EnemyShip& ship) {
  if (!(b.shotType() == SHOT_FREEZER && ship.speed <= 0)) {
    burst(redSparks, 30, static_cast<int>(ship.x), static_cast<int>(ship.y));
    shotHits += 1;
  }
  switch (b.shotType()) {
    case SHOT_MASSIVE:
    case SHOT_FREEZER:
      b.dead = 1;
      damageArmored(ship, SOUND_EXPLOSION);
      break;
    case SHOT_FRAG:
      burstIntoFragments(b);
      b.dead = 1;
      soundPlayer.play(SOUND_HIT);
      break;
    case SHOT_NUKE:
      appendRing(b.x, b.y, 500);
      b.dead = 1;
      damageArmored(ship, SOUND_DETONATION);
      break;
    case SHOT_EXPLOSIVE:
      appendRing(b.x, b.y, 100);
      b.dead = 1;
      damageArmored(ship, SOUND_EXPLOSION);
      break;
    default:
      damageArmored(ship, SOUND_EXPLOSION);
      break;
  }
  if (spentOnContact(b.shotType())) b.dead = 1;
  // collide() skips dead targets, so a ship found dead here was killed by this very hit and the
  // green bursts appear once.
  if (ship.dead) {
    burst(greenSparks, 40, static_cast<int>(ship.x + 30), static_cast<int>(ship.y - 20));
    burst(greenSparks, 40, static_cast<int>(ship.x - 20), static_cast<int>(ship.y + 25));
    burst(greenSparks, 40, static_cast<int>(ship.x - 10), static_cast<int>(ship.y - 10));
  }
}

void collectCapsule(Ball& b, PowerUp& capsule) {
  const int tx = static_cast<int>(capsule.x);
  const int ty = static_cast<int>(capsule.y);
  burst(redSparks, 40, tx, ty);
  burst(orangeSparks, 40, tx, ty);
  capsule.dead = 1;
  specialShotType = capsule.shotType;
  // The new capsule replaces what was left instead of adding to it: with 3 special shots in hand,
  // a nuke capsule leaves 1 and another type leaves 5.
  specialShotsLeft = capsule.shotType == SHOT_NUKE ? 1 : 5;
  soundPlayer.play(SOUND_PICKUP);
  b.dead = 1;
}

// Walks targetList with its own cursor; nothing called from here walks it.
// Nothing called from here moves the ball or changes its type either (an
// L-BEND tab turns only its velocity), so its bounds hold for the whole walk.
void collide(Ball& b) {
  ClosedRect r;
  b.getBounds(r);
  // Ends as soon as the ball is spent, so a plain shot touching two ships destroys only the first
  // in the list, while a massive one can destroy both.
  for (NamedObject* n = targetList.first(); n && !b.dead; n = targetList.next()) {
    GameObject* t = static_cast<GameObject*>(n);
    if (t->dead) continue;
    if (!t->intersects(r.left, r.top, r.right, r.bottom)) continue;
    switch (t->category) {
      case CAT_SHIP:
        hitShip(b, *static_cast<EnemyShip*>(t));
        break;
      case CAT_ARMORED_SHIP:
        hitArmoredShip(b, *static_cast<EnemyShip*>(t));
        break;
      case CAT_POWERUP:
        collectCapsule(b, *static_cast<PowerUp*>(t));
        break;
      case CAT_SLIDEOUT:
        burst(orangeSparks, 40, static_cast<int>(t->x), static_cast<int>(t->y));
        // The tab decides whether the ball survives. The loop runs only for a live ball, so
        // assigning the result cannot revive a dead one.
        b.dead = static_cast<SlideOut*>(t)->activate(b);
        break;
      default:
        break;
    }
  }
}

// The elastic pulls the ball towards both posts; a ball let go at the rest
// height (no pull to speak of) goes back to rest. Returns false in that case.
bool pullElastic(Ball& b) {
  // Each post adds a pull proportional to its distance. Both stand at the rest height, so the
  // sideways parts cancel in the middle: a ball there, 40 below rest, gains 2 * 40 * 0.01 = 0.8 of
  // upward speed a frame, a massive one half that.
  const float k = b.shotType() == SHOT_MASSIVE ? 0.005f : 0.01f;
  const float posts[2] = {kLeftPostX, kRightPostX};
  for (float px : posts) {
    const float d = distance(b.x, b.y, px, kRestHeight);
    const float a = angleToward(b.x, b.y, px, kRestHeight, 0.0f, 0.0f);
    b.vx += portable::sin(a) * d * k;
    b.vy -= portable::cos(a) * d * k;
  }
  // On the first frame after release from standstill this means within about half a unit of the
  // rest height, or one unit for a massive shot. Sideways offset does not count.
  if (std::fabs(b.vy) < 0.01f) {
    b.inSling = 1;
    b.launched = 0;
    b.x = kRestX;
    b.y = kRestHeight;
    b.vx = 0;
    b.vy = 0;
    return false;
  }
  return true;
}

void leaveSling(Ball& b) {
  b.inSling = 0;
  // Counted once per launch; echo copies and pellets are not shots of their own.
  shotsFired += 1;
  soundPlayer.play(SOUND_LAUNCH);
  if (b.shotType() == SHOT_ECHO) {
    // Two plain copies along the same line, spreading apart; inserted before
    // this ball so they first move in the next frame.
    Ball* first = flyingBall(SHOT_PLAIN, b.x, b.y, b.vx * 0.6666667f, b.vy * 0.6666667f);
    if (first) effectList.insertBefore(first, &b);
    // With a launch speed of 30 the copies fly at 20 and 10, so the ball itself leads the line.
    Ball* second = flyingBall(SHOT_PLAIN, b.x, b.y, b.vx * 0.33333334f, b.vy * 0.33333334f);
    if (second) effectList.insertBefore(second, &b);
  } else if (b.shotType() == SHOT_SHOTGUN) {
    // Seven pellets over pi/5 about the direction of flight, never downwards;
    // appended, so this frame's walk updates them.
    const float h = angleToward(0.0f, 0.0f, b.vx, b.vy, 0.0f, 0.0f);
    const float s = distance(0.0f, 0.0f, b.vx, b.vy);
    for (int k = -3; k <= 3; ++k) {
      const float a = h + static_cast<float>(k) * kPi / 30.0f;
      float pvy = -s * portable::cos(a);
      // Pellets lie 6 degrees apart. With a heading 80 degrees right of straight up, the outermost
      // is at 98 and would sink slightly; flipping the sign makes it climb at the same rate.
      if (pvy > 0) pvy = -pvy;
      Ball* pellet = flyingBall(SHOT_X_SHOT, b.x, b.y, s * portable::sin(a), pvy);
      if (pellet) effectList.append(pellet);
    }
    // The pellets take the place of the ball that was launched.
    b.dead = 1;
  }
}

void bounceOffWall(Ball& b) {
  // A fragment ends at the wall, while a pellet bounces like a whole ball.
  if (b.shotType() == SHOT_X_FRAG) b.dead = 1;
  if (!isPiece(b.shotType())) shotsMissed += 1;
  b.vx = -b.vx;
  soundPlayer.play(SOUND_BOUNCE);
}

}  // namespace

Ball::Ball(int shotType) : GameObject(shotType, "GO_BALL") {
  category = CAT_SHOT;
  x = kRestX;
  y = kRestHeight;
}

// The caller owns the ball until it puts it into a list. Clearing inSling lets it collide from its
// first update, without passing through leaveSling().
Ball* flyingBall(int shotType, float x, float y, float vx, float vy) {
  Ball* b = new (std::nothrow) Ball(shotType);
  if (!b) return nullptr;
  b->x = x;
  b->y = y;
  b->vx = vx;
  b->vy = vy;
  b->launched = 1;
  b->inSling = 0;
  return b;
}

ClosedRect& Ball::getBounds(ClosedRect& r) {
  const float s = isPiece(shotType()) ? 2.0f : 5.0f;
  return centredBounds(r, s, s);
}

void Ball::update() {
  if (!launched) return;
  if (inSling) {
    if (!pullElastic(*this)) return;
  } else {
    // Tested before the move, at the position last drawn. A ball that leaves the sling below is
    // therefore first tested in the next frame.
    collide(*this);
  }

  x += vx;
  y += vy;

  if (inSling && y < kRestHeight) leaveSling(*this);

  // Applied after the move, so it limits the next step and not this one; echo copies and pellets
  // were made from the uncapped speed.
  if (vx > kMaxSpeedX) vx = kMaxSpeedX;
  if (vx < -kMaxSpeedX) vx = -kMaxSpeedX;

  if (y < kTopExit) {
    // Massive and freezer shots can go through plain ships and still reach the top, so leaving
    // there is not counted as a miss for them.
    if (shotType() != SHOT_MASSIVE && shotType() != SHOT_FREEZER && !isPiece(shotType()))
      shotsMissed += 1;
    dead = 1;
  }
  // The direction is tested as well because the ball is not put back inside: at 283 with vx 10 it
  // turns to -10, and without that test a ball still outside would turn again in the next frame.
  if (vx > 0 && x > kRightWall) bounceOffWall(*this);
  if (vx < 0 && x < kLeftWall) bounceOffWall(*this);
  // The sling test lets a launched ball start from deeper than this limit while the elastic is
  // still pulling it up.
  if (launched && !inSling && y > kBottomDrop) {
    dead = 1;
    burst(dropSparks, 40, static_cast<int>(x), static_cast<int>(y));
  }
}

void Ball::draw(Canvas& canvas) {
  const int ix = static_cast<int>(x);
  const int iy = static_cast<int>(y);
  if (inSling) {
    const Pen* old = canvas.selectPen(yellowPen);
    canvas.moveTo(0, kElasticY);
    canvas.lineTo(ix, iy);
    canvas.lineTo(kScreenWidth, kElasticY);
    canvas.selectPen(old);
    // Both halves of the elastic are marked so that they are copied to the window with the ball.
    dirtyGrid.markLine(0, kElasticY, ix, iy);
    dirtyGrid.markLine(ix, iy, kScreenWidth, kElasticY);
  }
  ArtObject* art = dirtyGrid.getArt(spriteFile(shotType()));
  if (!art || art->frames.empty()) return;
  const int w = art->frames[0].width();
  const int h = art->frames[0].height();
  art->drawAt(canvas, static_cast<int>(x - w / 2), static_cast<int>(y - h / 2), 0, 0);
  // A fixed box of 20 by 20 round the centre; it does not follow w and h if the sprite's size
  // changes.
  dirtyGrid.markRect(static_cast<int>(x - 10), static_cast<int>(y - 10), static_cast<int>(x + 10),
                     static_cast<int>(y + 10));
}
