// Where recordings meet the running game: what start-up left behind is taken
// into a recording and put back before a replay, and the result a game shows
// is read out for the claim at a recording's end.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "replay/replay_file.h"

// Fills the start-up part of r (build, rules, clock, generator, hull seed,
// sound switch, high-score table) from the game just started.
void captureStartUp(Recording& r, std::uint32_t clock);
// All of that but the rules checksum, for a recorder that fills it in when it
// writes a game: the checksum counts the sounds' bytes, which the page makes
// only once its first frame is on the screen.
void captureStartUpState(Recording& r, std::uint32_t clock);

// Puts the recorded start-up state into the game just started, so that the
// recorded messages lead where they led. The replayed table stays in memory:
// a replay never writes the player's high-score file.
void restoreStartUp(const Recording& r);

// The play mode's high-score table now (all empty rows without a play mode).
std::array<RecordedRow, kRecordedHighScoreRows> currentTable();

// The score, level, shot counters and state the game shows now.
RecordedResult currentResult();

// False, with a line completing "<file> ...", when the recording was made by
// another build or with other rule tables: it would play out differently.
bool playableHere(const Recording& r, std::string& error);

// "score 120, level 3, ..." naming the fields where the two differ; empty
// when they agree.
std::string resultDifference(const RecordedResult& replayed, const RecordedResult& claimed);
