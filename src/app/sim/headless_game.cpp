#include "app/sim/headless_game.h"

#include "play/primary_mode.h"
#include "resources/game_window.h"
#include "shell/mode_stack.h"
#include "shell/shell.h"
#include "shell/shell_globals.h"

HeadlessGame::HeadlessGame(std::uint32_t startClock, const std::string& settingsPath,
                           HeadlessServices::Surfaces surfaces)
    : startClock_(startClock), services_(gameWindow(), settingsPath) {
  services_.drawWith(std::move(surfaces));
  services_.setWindowProc(windowProc);
  installServices(&services_);
  services_.setClock(startClock);
  // The window is painted once when it is created, before the game exists.
  windowProc(Message{WM_PAINT, 0, 0});
  startShell();
}

HeadlessGame::~HeadlessGame() {
  stopShell();
  installServices(nullptr);
}

void HeadlessGame::beginFrame(int frame) {
  services_.setClock(startClock_ + FrameSchedule::kFrameMs * static_cast<std::uint32_t>(frame));
}

void HeadlessGame::runFrame() {
  if (!windowInactive) ::runFrame();
}

PrimaryMode* HeadlessGame::playMode() const {
  return dynamic_cast<PrimaryMode*>(currentMode);
}
