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
  // Stores every file whose bytes differ from those last stored.
  void sync();

 private:
  struct Kept {
    std::string path;
    std::string bytes;
    bool present = false;
  };
  std::vector<Kept> files_;
};
