// The runner's player: it only sends input, as a player's mouse and keyboard
// would. It clicks to start, pulls the ball in the sling back along the line
// to a target (the ship nearest the sling; a capsule or power tab when no ship
// is close) and lets go; on the initials screen it types B, O, T and Enter.
#pragma once

#include <functional>
#include <vector>

#include "platform/win_types.h"
#include "shell/shell.h"

class PrimaryMode;

class Bot {
 public:
  // The messages to deliver before frame `frame`.
  std::vector<Message> act(int frame, const PrimaryMode& mode);

 private:
  int step_ = 0;       // where in a drag or in typing we are
  int waitUntil_ = 0;  // frame before which the bot does nothing
  int pullX_ = 0;
  int pullY_ = 0;
};

// The bot's messages for frame `frame`, delivered as the player's would be
// (through dispatch, dispatchMessage unless a recorder stands in between);
// nothing when the play mode is not the current one.
void letBotPlay(Bot& bot, int frame, const PrimaryMode* mode,
                const std::function<void(const Message&)>& dispatch = dispatchMessage);
