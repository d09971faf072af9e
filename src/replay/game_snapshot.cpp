/*
 * Copies state between the running game's globals and play mode and the plain structs of a
 * recording. Capture and restore mirror each other: what captureStartUpState reads, apart from the
 * build name and clock, restoreStartUp writes back. The remaining functions decide whether a
 * recording may run here and compare its claimed result with the replayed one.
 */
#include "replay/game_snapshot.h"

#include <cstring>

#include "enemies/enemy_ship.h"
#include "engine/random.h"
#include "engine/sound_player.h"
#include "play/play_globals.h"
#include "play/primary_mode.h"
#include "replay/build_name.h"
#include "replay/rules_checksum.h"
#include "shell/shell.h"

namespace {

RecordedRow toRecorded(const HighScoreRow& row) {
  RecordedRow r;
  // strncpy fills the rest with zeros, which the decoder needs: it refuses bytes after the end of
  // initials.
  std::strncpy(r.initials.data(), row.initials, r.initials.size() - 1);
  r.score = row.score;
  r.level = row.level;
  return r;
}

HighScoreRow toTable(const RecordedRow& row) {
  HighScoreRow r{};
  std::memcpy(r.initials, row.initials.data(), sizeof r.initials);
  r.score = row.score;
  r.level = row.level;
  return r;
}

}  // namespace

void captureStartUp(Recording& r, std::uint32_t clock) {
  captureStartUpState(r, clock);
  // Read last and separately, so that a recorder can take the rest at start-up and this when a
  // game is written.
  r.rulesChecksum = rulesChecksum();
}

void captureStartUpState(Recording& r, std::uint32_t clock) {
  r.buildName = buildName();
  r.startClock = clock;
  r.randomState = randomState();
  r.hullSeed = hullSeed;
  r.soundOn = soundPlayer.soundEnabled != 0;
  r.highScores = currentTable();
}

std::array<RecordedRow, kRecordedHighScoreRows> currentTable() {
  std::array<RecordedRow, kRecordedHighScoreRows> table{};
  if (const PrimaryMode* mode = playMode()) {
    for (int i = 0; i < kRecordedHighScoreRows; ++i) table[i] = toRecorded(mode->highScores[i]);
  }
  return table;
}

void restoreStartUp(const Recording& r) {
  seedRandom(r.randomState);
  hullSeed = r.hullSeed;
  soundPlayer.soundEnabled = r.soundOn ? 1 : 0;
  // Called after the switch is set, so that it works from the recorded value.
  updateSoundSetting();
  if (PrimaryMode* mode = playMode()) {
    for (int i = 0; i < kRecordedHighScoreRows; ++i) mode->highScores[i] = toTable(r.highScores[i]);
    // With no file name left, the recorded table cannot be taken for the player's own.
    mode->highScoreFile.clear();
  }
}

RecordedResult currentResult() {
  RecordedResult r;
  if (const PrimaryMode* mode = playMode()) {
    r.score = mode->score;
    r.level = mode->level;
    r.state = mode->state;
  }
  r.shotsFired = shotsFired;
  r.shotHits = shotHits;
  r.shotsMissed = shotsMissed;
  return r;
}

bool playableHere(const Recording& r, std::string& error) {
  const std::string here = buildName();
  if (r.buildName != here) {
    error = "was made by \"" + r.buildName + "\"; this is \"" + here + "\"";
    return false;
  }
  // Checked after the build name, so a recording from another build is reported by name, not by
  // checksum.
  if (r.rulesChecksum != rulesChecksum()) {
    error = "was made with other rule tables (checksum " + std::to_string(r.rulesChecksum) +
            ", these are " + std::to_string(rulesChecksum()) + ")";
    return false;
  }
  return true;
}

std::string resultDifference(const RecordedResult& replayed, const RecordedResult& claimed) {
  std::string out;
  for (const auto& f : kRecordedResultFields) {
    // Each entry holds a member pointer, so one loop covers the listed fields; a replayed 120
    // against a claimed 130 gives "120 (claimed 130)" after the name.
    if (replayed.*f.field == claimed.*f.field) continue;
    if (!out.empty()) out += ", ";
    out += std::string(f.name) + " " + std::to_string(replayed.*f.field) + " (claimed " +
           std::to_string(claimed.*f.field) + ")";
  }
  return out;
}
