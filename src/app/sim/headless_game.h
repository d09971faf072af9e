// The real game started on the headless platform: its services installed, the
// shell started, and a virtual clock that reads start + 34 ms x F during frame
// F. The runner and the benchmarks both play through it; one exists at a time
// (the game's state is global).
#pragma once

#include <cstdint>
#include <string>

#include "platform/headless/headless_services.h"
#include "shell/frame_loop.h"

class GameRecorder;
class PrimaryMode;

class HeadlessGame {
 public:
  // An empty settings path keeps settings in memory; surfaces, when given,
  // are what the game draws with; recorder, when given, records the run
  // (the caller starts it up once the game has started).
  explicit HeadlessGame(std::uint32_t startClock, const std::string& settingsPath = "",
                        HeadlessServices::Surfaces surfaces = {}, GameRecorder* recorder = nullptr);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // Sets the clock of frame `frame`, for the events before it and the frame.
  void beginFrame(int frame);
  // A message for the game, through the frame loop.
  LResult dispatch(const Message& msg) { return loop_.dispatch(msg); }
  // Runs the frame through the frame loop, unless the window is inactive
  // (the game then stands still).
  void runFrame();

  // The play mode when it is the current one, else null.
  PrimaryMode* playMode() const;
  HeadlessServices& services() { return services_; }

 private:
  std::uint32_t startClock_;
  HeadlessServices services_;
  FrameLoop loop_;
};
