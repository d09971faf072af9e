// A small world for testing game objects on their own: headless services
// (virtual clock, recorded sounds), the shared pens and spark emitters, a font
// for capsule and tab labels, empty object lists and cleared counters.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/dirty_grid.h"
#include "engine/game_object.h"
#include "engine/line_emitter.h"
#include "engine/object_list.h"
#include "engine/sound_player.h"
#include "platform/headless/headless_services.h"
#include "platform/software/canvas/software_canvas.h"
#include "platform/software/canvas/software_font.h"
#include "play/play_globals.h"
#include "resources/game_window.h"
#include "shell/shell_globals.h"
#include "shots/ball.h"

inline int listSize(ObjectList& list) {
  int n = 0;
  for (NamedObject* o = list.first(); o; o = list.next()) ++n;
  return n;
}

// The objects of a list in order, as game objects.
inline std::vector<GameObject*> listed(ObjectList& list) {
  std::vector<GameObject*> out;
  for (NamedObject* o = list.first(); o; o = list.next())
    out.push_back(static_cast<GameObject*>(o));
  return out;
}

// One pass of the play mode over a list: each object is updated and, if it is
// then dead, unlinked and deleted.
inline void runPass(ObjectList& list) {
  for (NamedObject* o = list.first(); o; o = list.next()) {
    GameObject* g = static_cast<GameObject*>(o);
    g->update();
    if (g->dead) {
      list.remove(g);
      delete g;
    }
  }
}

// Bounding box, in screen pixels, of everything marked in the current buffer.
inline HalfOpenRect markedBox() {
  HalfOpenRect box{10000, 10000, -10000, -10000};
  for (int i = 0; i < DirtyGrid::kTiles; ++i) {
    const TileRect& t = dirtyGrid.tile(dirtyGrid.currentBuffer, i);
    if (!t.left && !t.top && !t.right && !t.bottom) continue;
    const int x = (i % DirtyGrid::kColumns) * DirtyGrid::kTileSize;
    const int y = (i / DirtyGrid::kColumns) * DirtyGrid::kTileSize;
    box.left = std::min(box.left, x + t.left);
    box.top = std::min(box.top, y + t.top);
    box.right = std::max(box.right, x + t.right);
    box.bottom = std::max(box.bottom, y + t.bottom);
  }
  return box;
}

class ObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    svc_ = std::make_unique<HeadlessServices>(gameWindow());
    installServices(svc_.get());
    svc_->setClock(100000);
    soundPlayer.reset();
    createSharedPensAndEmitters();
    savedFont_ = fontVerdana10;
    font_ = createSoftwareFont("Verdana", 10);
    fontVerdana10 = font_.get();
    emptyList(targetList);
    emptyList(effectList);
    resetPlayGlobals();
    std::memset(dirtyGrid.buffers, 0, sizeof dirtyGrid.buffers);
    canvas_.fill(0);
  }

  void TearDown() override {
    emptyList(targetList);
    emptyList(effectList);
    for (auto it = roomy_.rbegin(); it != roomy_.rend(); ++it) *it->first = it->second;
    roomy_.clear();
    destroySharedPensAndEmitters();
    fontVerdana10 = savedFont_;
    installServices(nullptr);
  }

  // obj at (x, y), appended to targetList: ships, capsules and tabs placed
  // where a test wants them.
  template <typename T>
  T* place(T* obj, float x, float y) {
    obj->x = x;
    obj->y = y;
    targetList.append(obj);
    return obj;
  }

  // A ball already in flight, appended to effectList.
  Ball* flying(int type, float x, float y, float vx, float vy) {
    Ball* b = flyingBall(type, x, y, vx, vy);
    if (b) effectList.append(b);
    return b;
  }

  // Sound ids started since the last call. Moving the clock on first lets any
  // sound through, whatever the priority of the one before.
  std::vector<int> sounds() { return svc_->takeSounds(); }
  void passTime(int ms = 10000) {
    clock_ += static_cast<std::uint32_t>(ms);
    svc_->setClock(clock_);
  }

  // Replaces a shared emitter by one with room for every spark of a test, so
  // that bursts can be counted without running into the pool's size.
  LineEmitter* roomy(LineEmitter*& shared) {
    auto e = std::make_unique<LineEmitter>(2000, shared->pen, shared->lineLength);
    e->angleMin = shared->angleMin;
    e->angleMax = shared->angleMax;
    e->speedMin = shared->speedMin;
    e->speedMax = shared->speedMax;
    e->lifeMin = shared->lifeMin;
    e->lifeMax = shared->lifeMax;
    roomy_.emplace_back(&shared, shared);
    shared = e.get();
    owned_.push_back(std::move(e));
    return shared;
  }

  // Live sparks of an emitter standing exactly at (x, y).
  static int sparksAt(const LineEmitter& e, float x, float y) {
    int n = 0;
    for (const Particle& p : e.particles())
      if (p.life > 0 && p.x == x && p.y == y) ++n;
    return n;
  }

  int countPixels(Colour c) const {
    int n = 0;
    for (int y = 0; y < canvas_.height(); ++y)
      for (int x = 0; x < canvas_.width(); ++x)
        if (canvas_.pixel(x, y) == c) ++n;
    return n;
  }

  std::unique_ptr<HeadlessServices> svc_;
  std::uint32_t clock_ = 100000;
  SoftwareCanvas canvas_{288, 576};
  std::unique_ptr<Font> font_;
  Font* savedFont_ = nullptr;
  std::vector<std::pair<LineEmitter**, LineEmitter*>> roomy_;
  std::vector<std::unique_ptr<LineEmitter>> owned_;
};
