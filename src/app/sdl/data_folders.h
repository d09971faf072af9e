// The folders the desktop game keeps its files in, chosen once at start.
// Started in a folder that holds the game's pictures (build/run, or a
// player's own folder of them), the game keeps its old rule: pictures and high
// scores in the current folder. Otherwise it runs installed: the pictures from
// share/kembrik beside the binary's own prefix, whatever that prefix is, and
// the high scores in the player's data folder. A binary in its build tree
// (build/kembrik beside build/run) started elsewhere keeps both in the
// build's run folder.
#pragma once

#include "platform/game_folders.h"

GameFolders desktopGameFolders();
