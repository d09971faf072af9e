// The game's static singletons, defined in one place so that they are built
// in this order before main runs and destroyed in the reverse order after it.
#include "engine/dirty_grid.h"
#include "engine/object_list.h"
#include "engine/sound_player.h"
#include "shell/mode_stack.h"

DirtyGrid dirtyGrid;
ModeStack modeStack;
ObjectList targetList;
ObjectList effectList;
SoundPlayer soundPlayer;
