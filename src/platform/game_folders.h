// Where the game's files are. The game names them bare ("title.bmp",
// "hiscores.dat"); the front end says, before the game starts,
// which folders those names are looked up in: a game folder the player
// started in, or the installed pictures and a per-user data folder. Without a
// word from the front end both are the current folder.
#pragma once

#include <string>
#include <vector>

struct GameFolders {
  // Searched in order for each picture; "" is the current folder.
  std::vector<std::string> art{""};
  // Holds the high-score table; "" is the current folder.
  std::string data;
  // Whether a picture that does not load is told on stderr; a run that
  // shows nothing (a verification) needs no pictures and says nothing.
  bool reportArt = true;
};

void setGameFolders(GameFolders folders);
const GameFolders& gameFolders();

// A picture's path: in the first art folder holding something of that name
// (reading it says whether it is a picture), or, when none does, in the first
// one with found false.
struct ArtFile {
  std::string path;
  bool found = false;
};
ArtFile findArt(const char* name);

// One line for a picture no art folder holds, naming it and every folder
// searched, for the player to put right.
std::string missingArtMessage(const char* name);

// The path of the game's data file called name.
std::string dataPath(const char* name);

// Makes the data folder, and every missing folder above it, for the first
// save; new folders are the owner's only, as per-user data folders are.
// True when the folder is there; false after a line on stderr.
bool makeDataFolder();
