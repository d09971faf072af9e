/*
 * Writes the game's state as JSON, one line a frame, and a shorter summary of a run.
 * TraceWriter::write has appendTraceLine build the line from the frame's facts, the mode and the
 * play globals; appendList and appendObject then add the objects in targetList and effectList,
 * with extra fields chosen by class. A TraceWriter must be opened successfully before write, and
 * close reports whether the output got through.
 */
#include "app/sim/trace.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "app/sim/json_object.h"
#include "enemies/enemy_ship.h"
#include "enemies/mine.h"
#include "enemies/power_up.h"
#include "enemies/slide_out.h"
#include "play/play_globals.h"
#include "play/primary_mode.h"
#include "replay/replay_file.h"
#include "shell/shell_globals.h"
#include "shots/ball.h"
#include "shots/death_ring.h"
#include "shots/fail_zap.h"
#include "shots/smoke.h"

namespace {

// The kinds of object whose own fields the trace adds, in the order they are
// tried: an object is the first it is (a derived ship is a ship).
enum class Kind { Ship, Ball, Ring, Zap, Smoke, Mine, PowerUp, SlideOut, Plain };

Kind classify(GameObject* o) {
  if (dynamic_cast<EnemyShip*>(o)) return Kind::Ship;
  if (dynamic_cast<Ball*>(o)) return Kind::Ball;
  if (dynamic_cast<DeathRing*>(o)) return Kind::Ring;
  if (dynamic_cast<FailZap*>(o)) return Kind::Zap;
  if (dynamic_cast<Smoke*>(o)) return Kind::Smoke;
  if (dynamic_cast<Mine*>(o)) return Kind::Mine;
  if (dynamic_cast<PowerUp*>(o)) return Kind::PowerUp;
  if (dynamic_cast<SlideOut*>(o)) return Kind::SlideOut;
  return Kind::Plain;
}

// The kind follows from the object's class alone, so it is found once a
// class: a chain of failed casts costs the browser build more than the rest
// of the object's line.
Kind kindOf(GameObject* o) {
  // Holds addresses of type_info objects, which stay valid because those objects live until the
  // program ends. The list is shared by all calls and gains one entry for each class met.
  static std::vector<std::pair<const std::type_info*, Kind>> known;
  const std::type_info& type = typeid(*o);
  for (const auto& [t, kind] : known) {
    // Compares the type_info objects and not their addresses, since one class may have more than
    // one such object.
    if (*t == type) return kind;
  }
  const Kind kind = classify(o);
  known.emplace_back(&type, kind);
  return kind;
}

void appendObject(std::string& out, GameObject* o) {
  JsonObject j(out);
  j.num("cat", o->category).num("id", o->id).real("x", o->x).real("y", o->y).num("dead", o->dead);
  // The static casts below rely on kindOf having matched the class by dynamic_cast; a new kind
  // needs its test in classify as well as a case here.
  switch (kindOf(o)) {
    case Kind::Ship: {
      auto* s = static_cast<EnemyShip*>(o);
      j.real("speed", s->speed)
          .num("hitPoints", s->hitPoints)
          .num("maxHitPoints", s->maxHitPoints)
          .num("radius", s->radius);
      break;
    }
    case Kind::Ball: {
      auto* b = static_cast<Ball*>(o);
      j.num("inSling", b->inSling).num("launched", b->launched).real("vx", b->vx).real("vy", b->vy);
      break;
    }
    case Kind::Ring: {
      auto* r = static_cast<DeathRing*>(o);
      j.num("radius", r->radius).num("maxRadius", r->maxRadius);
      break;
    }
    case Kind::Zap:
      j.num("growth", static_cast<FailZap*>(o)->growth);
      break;
    case Kind::Smoke: {
      auto* m = static_cast<Smoke*>(o);
      j.real("vx", m->vx).real("vy", m->vy);
      break;
    }
    case Kind::Mine: {
      auto* mine = static_cast<Mine*>(o);
      j.real("vx", mine->vx).real("vy", mine->vy).num("age", mine->age);
      break;
    }
    case Kind::PowerUp: {
      auto* c = static_cast<PowerUp*>(o);
      j.num("shotType", c->shotType)
          .num("animFrame", c->animFrame)
          .num("lifetime", c->lifetime)
          .real("vx", c->vx)
          .real("vy", c->vy);
      break;
    }
    case Kind::SlideOut: {
      auto* t = static_cast<SlideOut*>(o);
      j.num("power", t->power).num("frame", t->frame).num("side", t->side);
      break;
    }
    case Kind::Plain:
      break;
  }
  j.close();
}

void appendList(std::string& out, ObjectList& list) {
  out += '[';
  bool first = true;
  // The list itself keeps the position between first() and next(), so nothing called in this loop
  // may walk the same list. Every entry must be a GameObject for the cast below to hold.
  for (NamedObject* n = list.first(); n; n = list.next()) {
    if (!first) out += ',';
    first = false;
    appendObject(out, static_cast<GameObject*>(n));
  }
  out += ']';
}

void appendInts(std::string& out, const std::vector<int>& v) {
  out += '[';
  // The comma goes before every element but the first: 3 and 7 give [3,7], and an empty vector
  // gives [].
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(v[i]);
  }
  out += ']';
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

// Appends to out without clearing it or adding a newline; write does both. A null mode leaves out
// the state, timer, score and level keys. Both object lists are walked here, so it must not be
// called from inside another walk over either.
void appendTraceLine(std::string& out, const FrameFacts& facts, const PrimaryMode* mode) {
  JsonObject j(out);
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
      .num("timeWarpCount", timeWarpCount);
  // field hands back the string to append to, so each value must be written in full before the
  // next key is started.
  appendInts(j.field("sounds"), facts.sounds);
  appendList(j.field("targets"), targetList);
  appendList(j.field("effects"), effectList);
  j.close();
}

// The keys that depend on mode or recorded are left out when that pointer is null. The text
// carries no newline.
std::string summaryLine(int frames, const PrimaryMode* mode, const RecordedResult* recorded) {
  std::string out;
  JsonObject j(out);
  j.num("frames", frames);
  if (mode) {
    j.str("state", stateName(mode->state)).num("score", mode->score).num("level", mode->level);
  }
  j.num("shotsFired", shotsFired).num("shotHits", shotHits).num("shotsMissed", shotsMissed);
  if (recorded) j.num("recordedScore", recorded->score);
  j.close();
  return out;
}

// A path of "-" uses stdout with its buffering unchanged. For a file, the buffer size is set
// directly after opening, because setvbuf must come before any other operation on the stream.
bool TraceWriter::open(const std::string& path, std::string& error) {
  if (path == "-") {
    file_ = stdout;
    return true;
  }
  file_ = std::fopen(path.c_str(), "wb");  // "\n" stays one byte on every system
  if (!file_) {
    error = "cannot write trace file '" + path + "'";
    return false;
  }
  // A traced run writes about 1 KB a frame: fewer, larger writes.
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
  return true;
}

// line_ is reused from frame to frame to spare allocations. A failed write is not reported here:
// it sets the stream's error flag, which close reads.
void TraceWriter::write(const FrameFacts& facts, const PrimaryMode* mode) {
  line_.clear();
  appendTraceLine(line_, facts, mode);
  line_ += '\n';
  std::fwrite(line_.data(), 1, line_.size(), file_);
}

bool TraceWriter::close() {
  if (!file_) return true;
  // Flushing first brings out errors still hidden in the buffer, and ferror picks up those of
  // earlier writes.
  bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
  // fclose stands on the left of && so that the file is closed even when ok is already false.
  // stdout stays open for the rest of the program.
  if (file_ != stdout) ok = std::fclose(file_) == 0 && ok;
  // With the pointer cleared, a second close returns true and does nothing.
  file_ = nullptr;
  return ok;
}
