// The program's static singletons, defined in one place so that they are
// constructed in this order before main runs and destroyed in reverse after it
// returns: the grid with its art cache, the mode stack, the two object lists
// (the lists destroy what they still hold), the sound player.
#include "engine/dirty_grid.h"
#include "engine/object_list.h"
#include "engine/sound_player.h"
#include "play/play_globals.h"
#include "shell/mode_stack.h"

DirtyGrid dirtyGrid;
ModeStack modeStack;
ObjectList targetList;
ObjectList effectList;
SoundPlayer soundPlayer;
