/*
 * Feeds a script's events into the running game. ScriptedEvents::deliver walks them with next_,
 * which persists between calls so that no event is delivered twice. It hands set-up events to
 * applySetupEvent and sends the rest through toMessage to the caller's dispatch.
 */
#include "app/sim/scripted_events.h"

#include "enemies/armored_ship.h"
#include "enemies/power_up.h"
#include "enemies/slide_out.h"
#include "enemies/standard_ship.h"
#include "platform/headless/headless_services.h"
#include "play/play_globals.h"
#include "shell/shell.h"

namespace {

Message toMessage(const SimEvent& e) {
  switch (e.kind) {
    case SimEventKind::Down:
      return {WM_LBUTTONDOWN, 0, makeLParam(e.a, e.b)};
    case SimEventKind::Move:
      return {WM_MOUSEMOVE, 0, makeLParam(e.a, e.b)};
    case SimEventKind::Up:
      return {WM_LBUTTONUP, 0, makeLParam(e.a, e.b)};
    case SimEventKind::KeyDown:
      return {WM_KEYDOWN, static_cast<WParam>(e.a), 0};
    case SimEventKind::KeyUp:
      return {WM_KEYUP, static_cast<WParam>(e.a), 0};
    case SimEventKind::Char:
      return {WM_CHAR, static_cast<WParam>(e.a), 0};
    case SimEventKind::SysChar:
      return {WM_SYSCHAR, static_cast<WParam>(e.a), 0};
    case SimEventKind::Command:
      return {WM_COMMAND, static_cast<WParam>(e.a), 0};
    case SimEventKind::Activate:
      return {WM_ACTIVATE, static_cast<WParam>(e.a ? WA_ACTIVE : WA_INACTIVE), 0};
    default:
      return {};
  }
}

template <class Ship>
void spawnShip(int kind, float x, float y) {
  // The position is set after construction, replacing whatever the constructor left there; the
  // list then gets the only pointer to the ship.
  auto* s = new Ship(kind);
  s->x = x;
  s->y = y;
  targetList.append(s);
}

}  // namespace

void applySetupEvent(const SimEvent& e) {
  switch (e.kind) {
    case SimEventKind::SpawnShip:
      spawnShip<StandardShip>(e.a, e.x, e.y);
      break;
    case SimEventKind::SpawnArmored:
      spawnShip<ArmoredShip>(e.a, e.x, e.y);
      break;
    case SimEventKind::SpawnCapsule:
      targetList.append(new PowerUp(e.x, e.y, e.a));
      break;
    case SimEventKind::SpawnTab:
      targetList.append(new SlideOut(e.b, e.y, e.a));
      break;
    case SimEventKind::Special:
      // Overwrites the current special shot and its count; nothing is added to what was left.
      specialShotType = e.a;
      specialShotsLeft = e.b;
      break;
    default:
      break;
  }
}

bool isSetupEvent(const SimEvent& e) {
  // Rests on the enum's order: set-up kinds must be declared from SpawnShip on and input kinds
  // before it, or deliver routes them the wrong way.
  return e.kind >= SimEventKind::SpawnShip;
}

void ScriptedEvents::deliver(int frame, const HeadlessServices& services,
                             const Dispatch& dispatch) {
  // Overdue events still go out, but the scan stops at the first later one: events listed for
  // frames 5 and then 3 both wait for frame 5. Quit is tested again before each event.
  while (next_ < events_.size() && events_[next_].frame <= frame && !services.quitPosted()) {
    const SimEvent& e = events_[next_++];
    if (isSetupEvent(e)) {
      applySetupEvent(e);
    } else {
      dispatch(toMessage(e));
    }
  }
}

bool ScriptedEvents::setsUp() const {
  for (const SimEvent& e : events_) {
    if (isSetupEvent(e)) return true;
  }
  return false;
}
