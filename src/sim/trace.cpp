/*
 * Writes the game's state as JSON text: a full object for one frame and a short summary for a run.
 * The mode supplies state, score and level, while the counters and the two object lists are read
 * straight from the play globals. Objects become nested text first and are then inserted whole
 * into the frame's object. Fields appear in the order of the calls.
 */
#include "sim/trace.h"

#include <cstdio>

#include "enemies/enemy_ship.h"
#include "enemies/mine.h"
#include "enemies/power_up.h"
#include "enemies/slide_out.h"
#include "play/play_globals.h"
#include "play/primary_mode.h"
#include "shell/shell_globals.h"
#include "shots/ball.h"
#include "shots/death_ring.h"
#include "shots/fail_zap.h"
#include "shots/smoke.h"

namespace {

// Builds one JSON object; floats keep 9 significant digits so that a float32
// reads back exactly.
class Json {
 public:
  // Puts a comma before every field but the first, so each value writer has to start here.
  Json& key(const char* k) {
    out_ += first_ ? "" : ",";
    first_ = false;
    out_ += '"';
    out_ += k;
    out_ += "\":";
    return *this;
  }
  Json& num(const char* k, long long v) {
    key(k);
    out_ += std::to_string(v);
    return *this;
  }
  Json& real(const char* k, float v) {
    key(k);
    char buf[32];
    // For example, 0.1f is written as 0.100000001.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    out_ += buf;
    return *this;
  }
  // The text is not escaped, so it must hold no quotes, backslashes or control characters; the
  // state names passed here hold none.
  Json& str(const char* k, const char* v) {
    key(k);
    out_ += '"';
    out_ += v;
    out_ += '"';
    return *this;
  }
  // v must already be complete JSON, such as the arrays from listJson and intsJson.
  Json& raw(const char* k, const std::string& v) {
    key(k);
    out_ += v;
    return *this;
  }
  std::string done() const { return "{" + out_ + "}"; }

 private:
  std::string out_;
  bool first_ = true;
};

// Every object gets the common fields; the first cast that succeeds adds those of its type. An
// object matching none of the casts keeps just the common ones.
std::string objectJson(GameObject* o) {
  Json j;
  j.num("cat", o->category).num("id", o->id).real("x", o->x).real("y", o->y).num("dead", o->dead);
  if (auto* s = dynamic_cast<EnemyShip*>(o)) {
    j.real("speed", s->speed)
        .num("hitPoints", s->hitPoints)
        .num("maxHitPoints", s->maxHitPoints)
        .num("radius", s->radius);
  } else if (auto* b = dynamic_cast<Ball*>(o)) {
    j.num("inSling", b->inSling).num("launched", b->launched).real("vx", b->vx).real("vy", b->vy);
  } else if (auto* r = dynamic_cast<DeathRing*>(o)) {
    j.num("radius", r->radius).num("maxRadius", r->maxRadius);
  } else if (auto* z = dynamic_cast<FailZap*>(o)) {
    j.num("growth", z->growth);
  } else if (auto* m = dynamic_cast<Smoke*>(o)) {
    j.real("vx", m->vx).real("vy", m->vy);
  } else if (auto* mine = dynamic_cast<Mine*>(o)) {
    j.real("vx", mine->vx).real("vy", mine->vy).num("age", mine->age);
  } else if (auto* c = dynamic_cast<PowerUp*>(o)) {
    j.num("shotType", c->shotType)
        .num("animFrame", c->animFrame)
        .num("lifetime", c->lifetime)
        .real("vx", c->vx)
        .real("vy", c->vy);
  } else if (auto* t = dynamic_cast<SlideOut*>(o)) {
    j.num("power", t->power).num("frame", t->frame).num("side", t->side);
  }
  return j.done();
}

// next takes no position, so the list itself keeps the place: nothing called inside the loop may
// start another walk of the same list. The cast is unchecked, so the list must hold only
// GameObjects. An empty list gives "[]".
std::string listJson(ObjectList& list) {
  std::string out = "[";
  bool first = true;
  for (NamedObject* n = list.first(); n; n = list.next()) {
    if (!first) out += ",";
    first = false;
    out += objectJson(static_cast<GameObject*>(n));
  }
  return out + "]";
}

// The values 3 and 7 give "[3,7]".
std::string intsJson(const std::vector<int>& v) {
  std::string out = "[";
  for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::to_string(v[i]);
  return out + "]";
}

const char* stateName(int state) {
  switch (state) {
    case PrimaryMode::TITLE:
      return "TITLE";
    case PrimaryMode::PLAYING:
      return "PLAYING";
    case PrimaryMode::GAME_OVER:
      return "GAME_OVER";
    case PrimaryMode::ENTER_INITIALS:
      return "ENTER_INITIALS";
    default:
      return "UNKNOWN";
  }
}

}  // namespace

// With a null mode the fields state, stateTimer, score and level are left out, not written as
// zero, so a reader must allow for their absence. The returned text has no newline at its end.
std::string traceLine(const FrameFacts& facts, const PrimaryMode* mode) {
  Json j;
  j.num("frame", facts.frame).num("clock", facts.clock);
  if (mode) {
    j.str("state", stateName(mode->state))
        .num("stateTimer", mode->stateTimer)
        .num("score", mode->score)
        .num("level", mode->level);
  }
  j.num("paused", paused)
      .num("shotsFired", shotsFired)
      .num("shotHits", shotHits)
      .num("shotsMissed", shotsMissed)
      .num("specialShotType", specialShotType)
      .num("specialShotsLeft", specialShotsLeft)
      .num("timeStopCount", timeStopCount)
      .num("timeWarpCount", timeWarpCount)
      .raw("sounds", intsJson(facts.sounds))
      .raw("targets", listJson(targetList))
      .raw("effects", listJson(effectList));
  return j.done();
}

// The shot counters are globals, so they are written even when there is no mode.
std::string summaryLine(int frames, const PrimaryMode* mode) {
  Json j;
  j.num("frames", frames);
  if (mode) {
    j.str("state", stateName(mode->state)).num("score", mode->score).num("level", mode->level);
  }
  j.num("shotsFired", shotsFired).num("shotHits", shotHits).num("shotsMissed", shotsMissed);
  return j.done();
}
