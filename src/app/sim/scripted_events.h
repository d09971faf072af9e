// Delivers an input script's events to the game, frame by frame: input
// through the window procedure, set-up events (spawns, special shots) straight
// into the game's lists the way its own rules make those objects.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "app/sim/input_script.h"
#include "platform/win_types.h"

class HeadlessServices;

// A set-up event (spawn, special) changes the game's lists and counters
// directly; every other event is a message for the window procedure.
bool isSetupEvent(const SimEvent& e);
void applySetupEvent(const SimEvent& e);

class ScriptedEvents {
 public:
  explicit ScriptedEvents(std::vector<SimEvent> events) : events_(std::move(events)) {}

  using Dispatch = std::function<void(const Message&)>;

  // Delivers, in file order, every event due by `frame`, the input through
  // dispatch (dispatchMessage unless a recorder stands in between); stops
  // early when the game posts its quit message.
  void deliver(int frame, const HeadlessServices& services, const Dispatch& dispatch);

  // Whether any event sets up a scenario rather than being input.
  bool setsUp() const;

 private:
  std::vector<SimEvent> events_;
  std::size_t next_ = 0;
};
