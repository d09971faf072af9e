/*
 * Keeps a burst of sparks in a fixed array whose slots are reused once their life runs out. spawn
 * fills free slots and fixes each spark's step, update moves and ages them, and draw paints the
 * live ones and marks their pixels in dirtyGrid. freeSlots_ must match the number of slots without
 * life, since spawn and update both return early on its word.
 */
#include "engine/line_emitter.h"

#include "engine/dirty_grid.h"
#include "engine/portable_math.h"
#include "engine/random.h"

// freeSlots_ can read the clamped capacity because that member is declared, and so initialized,
// first.
LineEmitter::LineEmitter(int capacity_, const Pen* pen_, int lineLength_)
    : capacity(capacity_ > 0 ? capacity_ : 0),
      lineLength(lineLength_),
      pen(pen_),
      particles_(static_cast<std::size_t>(capacity_ > 0 ? capacity_ : 0)),
      freeSlots_(capacity) {}

void LineEmitter::spawn(int count, int x, int y) {
  for (int n = 0; n < count; ++n) {
    // The search starts after the slot filled last and never takes that slot
    // itself, even when it is free. A full emitter (bursts on every ship a
    // ring reaches fill it at once) is known without walking it.
    const bool lastFree = capacity > 0 && particles_[static_cast<std::size_t>(lastSlot_)].life <= 0;
    // If only the last slot is free, 1 - 1 gives 0 and the rest of the burst is dropped. A
    // capacity of 0 also ends here, before any slot is indexed.
    if (freeSlots_ - (lastFree ? 1 : 0) <= 0) return;
    int j = lastSlot_ + 1;
    for (;;) {
      if (j >= capacity) j = 0;
      if (j == lastSlot_) return;
      if (particles_[static_cast<std::size_t>(j)].life > 0) {
        ++j;
        continue;
      }
      break;
    }
    Particle& p = particles_[static_cast<std::size_t>(j)];
    int r = nextRandom() % kSteps;
    const Turn& turn = turnOf(r);
    p.angle = turn.angle;
    r = nextRandom() % kSteps;
    p.speed = speedMin + static_cast<float>(r) * (speedMax - speedMin) * 0.001f;
    p.stepX = turn.sin * p.speed;
    p.stepY = turn.cos * p.speed;
    r = nextRandom() % 1000;
    // The upper limit is not reached: 10 to 20 with r = 999 gives 19.99, cut to 19.
    p.life = static_cast<int>(static_cast<float>(lifeMin) +
                              static_cast<float>(r * (lifeMax - lifeMin)) * 0.001f);
    p.x = static_cast<float>(x);
    p.y = static_cast<float>(y);
    // A spark born with no life leaves its slot free, so it must not be counted.
    if (p.life > 0) --freeSlots_;
    lastSlot_ = j;
  }
}

const LineEmitter::Turn& LineEmitter::turnOf(int step) {
  // A changed angle range discards the whole table; entries are then refilled as they are asked
  // for.
  if (turnsMin_ != angleMin || turnsMax_ != angleMax || turns_.empty()) {
    turns_.assign(kSteps, Turn{});
    turnsMin_ = angleMin;
    turnsMax_ = angleMax;
  }
  Turn& t = turns_[static_cast<std::size_t>(step)];
  if (!t.known) {
    t.angle = angleMin + static_cast<float>(step) * (angleMax - angleMin) * 0.001f;
    t.sin = portable::sin(t.angle);
    t.cos = portable::cos(t.angle);
    t.known = true;
  }
  return t;
}

void LineEmitter::update() {
  // Most frames most emitters hold no spark: nothing to walk.
  if (freeSlots_ == capacity) return;
  for (Particle& p : particles_) {
    if (p.life <= 0) continue;
    p.x = p.x + p.stepX;
    // Screen y grows downwards, so an upward step is subtracted.
    p.y = p.y - p.stepY;
    if (--p.life <= 0) ++freeSlots_;
  }
}

void LineEmitter::draw(Canvas& canvas) {
  const Pen* previous = canvas.selectPen(pen);
  for (const Particle& p : particles_) {
    if (p.life <= 0) continue;
    const int x = static_cast<int>(p.x);
    const int y = static_cast<int>(p.y);
    canvas.moveTo(x, y);
    canvas.lineTo(x + lineLength, y);
    dirtyGrid.markRect(x, y, x + lineLength, y + 1);
  }
  canvas.selectPen(previous);
}

int LineEmitter::liveCount() const {
  int live = 0;
  for (const Particle& p : particles_) live += p.life > 0 ? 1 : 0;
  return live;
}
