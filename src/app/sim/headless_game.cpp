#include "app/sim/headless_game.h"

#include "engine/sound_player.h"
#include "play/play_globals.h"
#include "play/primary_mode.h"
#include "resources/game_window.h"
#include "shell/shell.h"
#include "shell/shell_globals.h"

HeadlessGame::HeadlessGame(std::uint32_t startClock, const std::string& settingsPath,
                           HeadlessServices::Surfaces surfaces, GameRecorder* recorder)
    : startClock_(startClock), services_(gameWindow(), settingsPath), loop_(recorder) {
  // The game keeps its state in globals; a second game in one process (a
  // verifier taking one recording after another, the tests) starts from the
  // values a process starts with, not from where the last one left them.
  resetShellFlags();
  resetPlayGlobals();
  soundPlayer.reset();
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
  loop_.runFrame(services_.timeGetTime());
}

PrimaryMode* HeadlessGame::playMode() const {
  return ::playMode();
}
