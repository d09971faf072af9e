#include "engine/line_emitter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "engine/dirty_grid.h"
#include "engine/random.h"
#include "engine_fakes.h"

namespace {

LineEmitter makeEmitter(int capacity, const Pen* pen = nullptr, int length = 4) {
  LineEmitter e(capacity, pen, length);
  e.angleMin = 0, e.angleMax = 0;
  e.speedMin = 4, e.speedMax = 4;
  e.lifeMin = 30, e.lifeMax = 30;
  return e;
}

std::vector<int> liveSlots(const LineEmitter& e) {
  std::vector<int> slots;
  for (std::size_t i = 0; i < e.particles().size(); ++i) {
    if (e.particles()[i].life > 0) slots.push_back(static_cast<int>(i));
  }
  return slots;
}

}  // namespace

TEST(LineEmitter, SlotSearchSkipsTheLastSlot) {
  LineEmitter one = makeEmitter(1);
  one.spawn(5, 10, 10);
  EXPECT_EQ(one.liveCount(), 0);

  LineEmitter four = makeEmitter(4);
  const int expectedSlot[] = {1, 2, 3, 0};
  for (int slot : expectedSlot) {
    four.spawn(1, 10, 10);
    EXPECT_EQ(four.lastSlot(), slot);
  }
  EXPECT_EQ(four.liveCount(), 4);

  // Every slot but the last one filled is live: nothing more is added.
  LineEmitter e = makeEmitter(4);
  e.spawn(3, 0, 0);  // slots 1, 2, 3
  EXPECT_EQ(liveSlots(e), (std::vector<int>{1, 2, 3}));
  e.spawn(1, 0, 0);  // slot 0
  const std::uint32_t state = randomState();
  e.spawn(1, 0, 0);
  EXPECT_EQ(e.lastSlot(), 0);
  EXPECT_EQ(randomState(), state);  // a dropped particle draws nothing

  // Slot 0 is free but is the last slot: a burst into a pool whose other slots
  // are live stops at once.
  LineEmitter f = makeEmitter(3);
  f.spawn(2, 0, 0);   // slots 1, 2
  f.spawn(10, 0, 0);  // slot 0, then nothing
  EXPECT_EQ(f.liveCount(), 3);
  EXPECT_EQ(f.lastSlot(), 0);
}

// Bursts and updates in random order, some particles born without life:
// each spawn takes exactly the slot a walk over the pool finds (the first
// free one after the last slot filled, never that slot itself), and none
// when the walk finds none.
TEST(LineEmitter, SpawnTakesTheSlotTheWalkFinds) {
  LineEmitter e(12, nullptr, 4);
  e.angleMin = 0, e.angleMax = 1;
  e.speedMin = e.speedMax = 1;
  e.lifeMin = -3, e.lifeMax = 12;  // one in five is spent at birth
  seedRandom(99);
  int taken = 0, dropped = 0;
  for (int step = 0; step < 3000; ++step) {
    if (nextRandom() % 3 == 0) {
      e.update();
      continue;
    }
    int expected = -1;
    for (int k = 1; k < 12; ++k) {
      const int j = (e.lastSlot() + k) % 12;
      if (e.particles()[static_cast<std::size_t>(j)].life <= 0) {
        expected = j;
        break;
      }
    }
    const int before = e.lastSlot();
    e.spawn(1, 0, 0);
    ASSERT_EQ(e.lastSlot(), expected < 0 ? before : expected) << step;
    (expected < 0 ? dropped : taken) += 1;
  }
  EXPECT_GT(taken, 100);
  EXPECT_GT(dropped, 100);
}

TEST(LineEmitter, UpdateMovesAndSpendsLife) {
  LineEmitter e = makeEmitter(4);
  e.spawn(1, 100, 100);
  const Particle& p = e.particles()[1];
  e.update();
  EXPECT_FLOAT_EQ(p.x, 100.0f);
  EXPECT_FLOAT_EQ(p.y, 96.0f);
  int updates = 1;
  while (e.liveCount() > 0) {
    e.update();
    ++updates;
  }
  EXPECT_EQ(updates, 30);
  const float y = p.y;
  e.update();  // a free slot does not move
  EXPECT_EQ(p.y, y);
}

TEST(LineEmitter, DrawnValuesFollowTheGeneratorInOrder) {
  LineEmitter e(64, nullptr, 4);
  e.angleMin = -1, e.angleMax = 1;
  e.speedMin = 2, e.speedMax = 6;
  e.lifeMin = 10, e.lifeMax = 30;
  seedRandom(7);
  e.spawn(50, 5, 6);
  seedRandom(7);
  std::set<int> lives;
  for (int i = 1; i <= 50; ++i) {
    const Particle& p = e.particles()[static_cast<std::size_t>(i)];
    const int ra = nextRandom() % 1000, rs = nextRandom() % 1000, rl = nextRandom() % 1000;
    EXPECT_EQ(p.angle, -1.0f + static_cast<float>(ra) * 2.0f * 0.001f);
    EXPECT_EQ(p.speed, 2.0f + static_cast<float>(rs) * 4.0f * 0.001f);
    EXPECT_EQ(p.life, 10 + rl * 20 / 1000);
    EXPECT_EQ(p.x, 5.0f);
    EXPECT_EQ(p.y, 6.0f);
    lives.insert(p.life);
  }
  EXPECT_GE(*lives.begin(), 10);
  EXPECT_LE(*lives.rbegin(), 29);

  // The largest draw stays below the maximum: 999 gives life 29 of 10 .. 30.
  LineEmitter top(4, nullptr, 1);
  top.lifeMin = 10, top.lifeMax = 30;
  for (std::uint32_t seed = 0;; ++seed) {
    seedRandom(seed);
    nextRandom();
    nextRandom();
    if (nextRandom() % 1000 == 999) {
      seedRandom(seed);
      break;
    }
  }
  top.spawn(1, 0, 0);
  EXPECT_EQ(top.particles()[1].life, 29);
}

TEST(LineEmitter, DrawsHorizontalLinesAndMarksThem) {
  const Pen pen(rgb(255, 0, 0));
  const Pen other(rgb(0, 0, 255));
  LineEmitter e = makeEmitter(4, &pen, 4);
  e.speedMin = e.speedMax = 0;
  e.spawn(1, 10, 20);
  auto& p = const_cast<Particle&>(e.particles()[1]);
  p.x = 10.7f;
  p.y = 20.2f;
  engine_test::FakeCanvas canvas;
  canvas.selectPen(&other);
  canvas.log.clear();
  std::memset(dirtyGrid.buffers, 0, sizeof dirtyGrid.buffers);
  e.draw(canvas);
  EXPECT_EQ(canvas.log, (std::vector<std::string>{"pen", "move 10,20", "line 14,20", "pen"}));
  EXPECT_EQ(canvas.selectPen(nullptr), &other);  // the previous pen is back
  std::vector<HalfOpenRect> marks;
  for (const HalfOpenRect* r = dirtyGrid.firstRect(dirtyGrid.currentBuffer, nullptr); r;
       r = dirtyGrid.nextRect(dirtyGrid.currentBuffer, nullptr)) {
    marks.push_back(*r);
  }
  EXPECT_EQ(marks, (std::vector<HalfOpenRect>{{10, 20, 14, 21}}));
  std::memset(dirtyGrid.buffers, 0, sizeof dirtyGrid.buffers);
}
