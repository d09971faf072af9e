/*
 * Keeps a script's set-up events and applies them through a cursor that only moves forward until
 * the next script is kept.
 */
#include "app/web/test/scripted_set_up.h"

#include <algorithm>
#include <utility>

#include "app/sim/scripted_events.h"

bool ScriptedSetUp::keep(const std::string& script, std::string& error) {
  std::vector<SimEvent> events;
  // Parsing into a local list leaves the kept events and cursor untouched when the script is bad.
  if (!parseInputScript(script, events, error)) return false;
  events.erase(std::remove_if(events.begin(), events.end(),
                              [](const SimEvent& e) { return !isSetupEvent(e); }),
               events.end());
  events_ = std::move(events);
  next_ = 0;
  return true;
}

void ScriptedSetUp::apply(int frame) {
  while (next_ < events_.size() && events_[next_].frame <= frame) applySetupEvent(events_[next_++]);
}
