// The running page, shared by its entry points (main.cpp) and, in the test
// build only, the test hooks (test/test_hooks.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/web/browser_storage.h"
#include "app/web/page_services.h"
#include "app/web/page_watch.h"
#include "replay/game_recorder.h"
#include "resources/game_window.h"
#include "shell/frame_loop.h"

// The files kept in the browser's storage: the settings, the table, and the
// recordings beside it (each row's and the last game's), which move with
// their rows.
std::vector<std::string> keptFiles(const char* settingsPath, const char* hiscoresPath);

struct Page {
  Page(const char* settingsPath, const char* hiscoresPath)
      : services(gameWindow(), settingsPath), storage(keptFiles(settingsPath, hiscoresPath)) {}
  PageServices services;
  BrowserStorage storage;
  std::unique_ptr<PageWatch> watch;  // a recording watched in place of the game
  // The clock the session started up at, and the board's start ticket it
  // started with ("" for none), for its recordings.
  std::uint32_t startClock = 0;
  std::string ticket;
  // Every game played recorded as the desktop game records it, its files
  // beside hiscores.dat in the virtual file system, kept with the table.
  GameRecorder recorder;
  FrameLoop loop{&recorder};
};
extern Page* page;

// Hands the frame loop every message waiting.
void deliverMessages();
// The window inactive, a menu or the About box open, or the game over: no
// frame runs.
bool standsStill();

// The last game the page recorded, as the bytes of its .kbr file (none
// before the first game has ended or been left).
const std::vector<std::uint8_t>& lastRecordedGame();

// The clock the game starts on when a test sets one (the runner's fixed
// clock, a frame whenever the test asks for one); none in the shipped page,
// which runs on the browser's clock.
std::optional<std::uint32_t> testStartClock();
