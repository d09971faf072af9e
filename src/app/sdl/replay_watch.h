// kembrik --replay FILE: a recording played in the window at the game's own
// pace, with its sounds. The watcher's keys: P, Esc or Pause pauses and goes
// on, F6 runs three frames and pauses again (as the game's own F6 does), 4
// switches between the game's pace and four times it. The part of the run
// before the recorded game's starting click goes by as fast as it can, in
// silence. At its end the game is back on its title and stays there until the
// window is closed. The watcher's mouse and keys never reach the game: it
// hears only the recorded messages.
#pragma once

class ReplayPlayer;
class SdlServices;

// After the shell has started and the recording's start-up state is in;
// returns the exit code once the window is closed.
int watchReplay(SdlServices& sdl, ReplayPlayer& player);
