// One screen state of the program: it receives every window message, is
// updated and drawn once a frame, and asks the shell for a change of mode by
// setting `transition`.
#pragma once

#include "engine/named_object.h"
#include "platform/canvas.h"
#include "platform/win_types.h"

enum Transition {
  TRANSITION_NONE = 0,
  TRANSITION_PUSH = 1,
  TRANSITION_POP = 2,
};

class GameMode : public NamedObject {
 public:
  GameMode(int id, const char* name);

  // A spare slot ahead of the mode's own operations, kept for the same reason
  // as NamedObject's hooks: a later addition moves none of them. Nothing
  // calls it.
  virtual int reserved() { return 0; }
  virtual int enter() { return 0; }
  virtual int leave() { return 0; }
  virtual int update(int /*step*/) { return 0; }
  virtual void draw(Canvas& /*canvas*/) {}
  virtual LResult handleMessage(const Message& msg);
  // In place of draw for a frame nobody sees: what draw changes that the
  // rules read, and nothing else.
  virtual void keepDrawingEffects() {}

  int transition = TRANSITION_NONE;
};
