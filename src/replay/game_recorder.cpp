#include "replay/game_recorder.h"

#include <filesystem>

#include "platform/game_folders.h"
#include "play/primary_mode.h"
#include "replay/game_snapshot.h"
#include "replay/rules_checksum.h"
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

void GameRecorder::startUp(std::uint32_t clock, const std::string& ticket) {
  captureStartUpState(run_, clock);  // the rules checksum as each game is written
  run_.ticket = ticket;
  const PrimaryMode* mode = playMode();
  const std::string table = mode ? mode->highScoreFile : dataPath(kHighScoreFile);
  shelf_ = std::make_unique<RecordingShelf>(std::filesystem::path(table).parent_path().string());
  inDataFolder_ = table == dataPath(kHighScoreFile);
  tablePath_ = table;
  encodedBytes_ = kFixedBytes;
  if (PrimaryMode* play = playMode()) {
    play->keepNewHighScore = [this](const NewHighScore& score) {
      pending_ = score;
      newHighScore_ = true;
    };
  }
}

void GameRecorder::count(std::uint32_t value) {
  encodedBytes_ += varintBytes(value);
}

LResult GameRecorder::dispatch(const Message& msg) {
  if (!full_) {
    const RecordedMessage m{framesRun_ + 1, msg.message, static_cast<std::uint32_t>(msg.wParam),
                            static_cast<std::uint32_t>(msg.lParam)};
    const std::uint32_t lastFrame = run_.messages.empty() ? 0 : run_.messages.back().frame;
    run_.messages.push_back(m);
    for (std::uint32_t v : {m.frame - lastFrame, m.message, m.wParam, m.lParam}) count(v);
  }
  const LResult result = dispatchMessage(msg);
  observe();
  return result;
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
  if (!full_ && encodedBytes_ > kMaxRecordingBytes) {
    // A game in progress cannot be kept whole any more, nor any after it.
    full_ = true;
    games_.drop();
  }
  if (full_) {
    saveNewHighScore({});  // the table still gets the row
    return;
  }
  switch (games_.observe(framesRun_)) {
    case GameBoundaries::Change::started:
      run_.gameStartFrame = games_.startFrame();
      break;
    case GameBoundaries::Change::ended:
      run_.claimed = currentResult();
      run_.rulesChecksum = rulesChecksum();
      keep(run_);
      break;
    case GameBoundaries::Change::none:
      break;
  }
}

void GameRecorder::saveNewHighScore(std::string_view recording) {
  if (!newHighScore_) return;
  newHighScore_ = false;
  ::saveNewHighScore(tablePath_, pending_, recording);
}

void GameRecorder::shutDown() {
  if (PrimaryMode* play = playMode()) play->keepNewHighScore = nullptr;
  saveNewHighScore({});  // nothing should wait here, but a row is never lost
  if (!games_.inGame() || full_) return;
  games_.drop();
  run_.rulesChecksum = rulesChecksum();
  Recording game = run_;
  game.messages.resize(messagesBeforeLastFrame_);
  game.claimed = afterLastFrame_;
  keep(game);
}

void GameRecorder::keep(const Recording& game) {
  // Encoded once: the same bytes are the last game and the new row's.
  lastGame_ = encodeRecording(game);
  if (!shelf_) return;
  const std::string_view bytes(reinterpret_cast<const char*>(lastGame_.data()), lastGame_.size());
  // The player's data folder is made at the first save, and the first game
  // kept may come before the first high score.
  if (inDataFolder_) makeDataFolder();
  shelf_->keepLastGame(bytes);
  saveNewHighScore(bytes);
  ++gamesKept_;
}
