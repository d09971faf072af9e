/*
 * Passes messages a mode does not override to the platform's default handling.
 */
#include "shell/game_mode.h"

#include "platform/services.h"

GameMode::GameMode(int id, const char* name) : NamedObject(id, name) {}

LResult GameMode::handleMessage(const Message& msg) {
  return services().defWindowProc(msg);
}
