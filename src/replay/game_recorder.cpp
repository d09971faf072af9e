#include "replay/game_recorder.h"

#include <filesystem>

#include "platform/game_folders.h"
#include "play/primary_mode.h"
#include "replay/game_snapshot.h"
#include "shell/shell.h"

namespace {

// Room for the header and the claimed result of the file.
constexpr std::size_t kFixedBytes = 512;

std::size_t varintBytes(std::uint32_t v) {
  std::size_t n = 1;
  while (v >= 0x80) {
    v >>= 7;
    ++n;
  }
  return n;
}

}  // namespace

void GameRecorder::startUp(std::uint32_t clock) {
  captureStartUp(run_, clock);
  const PrimaryMode* mode = playMode();
  const std::string table = mode ? mode->highScoreFile : dataPath(kHighScoreFile);
  shelf_ = std::make_unique<RecordingShelf>(std::filesystem::path(table).parent_path().string());
  inDataFolder_ = table == dataPath(kHighScoreFile);
  encodedBytes_ = kFixedBytes;
}

void GameRecorder::count(std::uint32_t value) {
  encodedBytes_ += varintBytes(value);
}

void GameRecorder::dispatch(const Message& msg) {
  if (!full_) {
    const RecordedMessage m{framesRun_ + 1, msg.message, static_cast<std::uint32_t>(msg.wParam),
                            static_cast<std::uint32_t>(msg.lParam)};
    const std::uint32_t lastFrame = run_.messages.empty() ? 0 : run_.messages.back().frame;
    run_.messages.push_back(m);
    for (std::uint32_t v : {m.frame - lastFrame, m.message, m.wParam, m.lParam}) count(v);
  }
  dispatchMessage(msg);
  observe();
}

void GameRecorder::runFrame(std::uint32_t clock) {
  if (!full_) {
    count(clock - (run_.frameClocks.empty() ? run_.startClock : run_.frameClocks.back()));
    run_.frameClocks.push_back(clock);
    ++framesRun_;
  }
  ::runFrame();
  observe();
  afterLastFrame_ = currentResult();
  messagesBeforeLastFrame_ = run_.messages.size();
}

void GameRecorder::observe() {
  if (full_) return;
  if (encodedBytes_ > kMaxRecordingBytes) {
    // A game in progress cannot be kept whole any more, nor any after it.
    full_ = true;
    inGame_ = false;
    return;
  }
  const PrimaryMode* mode = playMode();
  if (!mode) return;
  if (!inGame_ && mode->state != TITLE) {
    inGame_ = true;
    run_.gameStartFrame = framesRun_ + 1;
    tableAtStart_ = currentTable();
  } else if (inGame_ && mode->state == TITLE) {
    inGame_ = false;
    run_.claimed = currentResult();
    // The first row that changed is where the game went in.
    const auto table = currentTable();
    int row = -1;
    for (int r = 0; r < kRecordedHighScoreRows && row < 0; ++r) {
      if (!(table[r] == tableAtStart_[r])) row = r;
    }
    keep(run_, row);
  }
}

void GameRecorder::shutDown() {
  if (!inGame_ || full_) return;
  inGame_ = false;
  Recording game = run_;
  game.messages.resize(messagesBeforeLastFrame_);
  game.claimed = afterLastFrame_;
  keep(game, -1);
}

void GameRecorder::keep(const Recording& game, int tableRow) {
  if (!shelf_) return;
  // The player's data folder is made at the first save, and the first game
  // kept may come before the first high score.
  if (inDataFolder_) makeDataFolder();
  shelf_->keepLastGame(game);
  if (tableRow >= 0) shelf_->enterTable(tableRow, game);
  ++gamesKept_;
}
