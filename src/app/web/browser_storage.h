// The game's files kept in the browser's storage across reloads: each file is
// copied whole, byte for byte, into the tab's local storage whenever it
// changes, and written back into the virtual file system before the game
// starts.
#pragma once

#include <string>
#include <vector>

class BrowserStorage {
 public:
  explicit BrowserStorage(std::vector<std::string> paths);
  // Writes every stored file back to its path.
  void restore();
  // Stores every file whose bytes differ from those last stored, and forgets
  // every file stored that is gone from its path; once the
  // files have been read, only after the game has saved again (the files
  // kept are those it writes with saveWholeFile).
  void sync();

 private:
  struct Kept {
    std::string path;
    std::string bytes;
    bool present = false;
  };
  std::vector<Kept> files_;
  bool synced_ = false;
  unsigned long long savesSynced_ = 0;  // wholeFileSaves() at the last sync
};
