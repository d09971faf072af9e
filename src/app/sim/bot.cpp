#include "app/sim/bot.h"

#include <cmath>

#include "enemies/enemy_ship.h"
#include "play/play_globals.h"
#include "play/primary_mode.h"
#include "shell/shell.h"
#include "shots/ball.h"

namespace {

constexpr int kPressX = 144;
constexpr int kPressY = 420;
constexpr float kPull = 110.0f;        // pixels the ball is drawn back
constexpr float kFlightSpeed = 15.0f;  // roughly the launch speed of that pull
constexpr float kNearSling = 240.0f;   // ships below this y take precedence

Message mouse(std::uint32_t msg, int x, int y) {
  return Message{msg, 0, makeLParam(x, y)};
}

// The point to aim at: the lowest ship, or a capsule or tab when no ship is
// close to the sling. Moving targets are led by their travel during the flight.
bool pickTarget(float& tx, float& ty) {
  GameObject* best = nullptr;
  GameObject* bonus = nullptr;
  for (NamedObject* n = targetList.first(); n; n = targetList.next()) {
    auto* o = static_cast<GameObject*>(n);
    if (o->dead) continue;
    if (isShip(*o)) {
      if (o->y > -10 && (!best || o->y > best->y)) best = o;
    } else if ((o->category == CAT_POWERUP || o->category == CAT_SLIDEOUT) && o->x > 15 &&
               o->x < 273) {
      bonus = o;
    }
  }
  GameObject* target = (best && (best->y > kNearSling || !bonus)) ? best : bonus;
  if (!target) return false;
  const float flightFrames = (kRestHeight - target->y) / kFlightSpeed;
  tx = target->x;
  ty = target->y;
  if (auto* ship = dynamic_cast<EnemyShip*>(target)) {
    ty += ship->speed * flightFrames;
  } else if (target->category == CAT_POWERUP) {
    tx += (target->x < 144 ? 1.0f : -1.0f) * flightFrames;
  }
  return true;
}

}  // namespace

std::vector<Message> Bot::act(int frame, const PrimaryMode& mode) {
  std::vector<Message> out;
  if (frame < waitUntil_) return out;
  switch (mode.state) {
    case PrimaryMode::TITLE:
      step_ = 0;
      out.push_back(mouse(WM_LBUTTONDOWN, kPressX, 300));
      out.push_back(mouse(WM_LBUTTONUP, kPressX, 300));
      waitUntil_ = frame + 5;
      break;
    case PrimaryMode::PLAYING: {
      if (step_ == 0) {
        const Ball* ball = mode.slingBall;
        float tx = 0, ty = 0;
        if (!ball || ball->launched || !pickTarget(tx, ty)) break;
        // The elastic flings the ball back through the rest point, so pull
        // away from the target along the line through it.
        const float dx = tx - kRestX, dy = ty - kRestHeight;
        const float len = std::sqrt(dx * dx + dy * dy);
        if (len < 1.0f || dy >= 0) break;
        pullX_ = static_cast<int>(-dx / len * kPull);
        pullY_ = static_cast<int>(-dy / len * kPull);
        out.push_back(mouse(WM_LBUTTONDOWN, kPressX, kPressY));
        step_ = 1;
      } else if (step_ == 1) {
        out.push_back(mouse(WM_MOUSEMOVE, kPressX + pullX_, kPressY + pullY_));
        step_ = 2;
      } else {
        out.push_back(mouse(WM_LBUTTONUP, kPressX + pullX_, kPressY + pullY_));
        step_ = 0;
      }
      break;
    }
    case PrimaryMode::ENTER_INITIALS: {
      static constexpr int kKeys[] = {'B', 'O', 'T', VK_RETURN};
      out.push_back(Message{WM_KEYDOWN, static_cast<WParam>(kKeys[step_]), 0});
      out.push_back(Message{WM_KEYUP, static_cast<WParam>(kKeys[step_]), 0});
      ++step_;
      if (step_ > 3) step_ = 0;
      waitUntil_ = frame + 2;
      break;
    }
    default:
      step_ = 0;
      break;
  }
  return out;
}

void letBotPlay(Bot& bot, int frame, const PrimaryMode* mode,
                const std::function<void(const Message&)>& dispatch) {
  if (!mode) return;
  for (const Message& m : bot.act(frame, *mode)) dispatch(m);
}
