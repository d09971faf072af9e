// The folder of the high-score table: hiscores.dat and the files kept with its
// rows, hiscore-01.kbr for the best row down to hiscore-10.kbr (the games'
// recordings). The table and its files change together or not at all, even
// with two copies of the game saving at once or the game killed at any
// moment:
//
// - Saves take the folder's lock (FolderLock), read the table on disk again
//   and insert the new row into it, so that rows another copy saved meanwhile
//   stay.
// - The new row's file is written first, as hiscore-new.kbr. Then a plan,
//   hiscores.move, says which file every row of the new table gets, each
//   known by its contents (file identity below). Then the table itself is
//   replaced: that is the moment the save happens. Only then are the files
//   moved to their rows and the plan removed.
// - At the next start, or the next save (recover), a plan found with the
//   table it names on disk is carried out again; a plan without it (the
//   table was never replaced) is dropped with the new file. Temporary files
//   of our own that a killed save left are removed.
//
// A save that cannot write the table changes nothing and says why.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "play/high_scores.h"

class HighScoreFolder {
 public:
  // tablePath: the table's file ("hiscores.dat" in the folder of its rows).
  explicit HighScoreFolder(std::string tablePath);

  static std::string rowFileName(int row);  // row 0 is "hiscore-01.kbr"
  // Kept beside the rows, and cleaned up after with them: the game played last.
  static constexpr const char* kLastGameFile = "last-game.kbr";
  std::string rowPath(int row) const;

  struct Saved {
    bool ok = false;
    int row = -1;       // the row the entry took on disk; -1 when it made none
    std::string error;  // when not ok: one line naming the file and the reason
    std::string note;   // when ok: a line on the row's file, when it could not be kept
  };
  // Puts entry into the table on disk, or into `before` (the table as the
  // game had it before the entry) where there is no table file yet. rowFile:
  // the bytes kept with the entry's row, or empty for none. Rows below move
  // down with their files; the tenth row's file goes.
  Saved save(const HighScoreRow (&before)[kHighScoreRows], const HighScoreRow& entry,
             std::string_view rowFile);

  // Finishes or drops a save that was cut short, and removes temporaries a
  // killed save left; a start calls it before it reads the table. Takes the
  // lock itself.
  void recover();

  // What tells files apart: the size and the last bytes of the file (a
  // recording ends in its claimed result and a checksum of all of it).
  // Empty for no file.
  static std::string fileIdentity(const std::string& path);

 private:
  using RowFiles = std::array<std::string, kHighScoreRows>;  // identities, "" for none

  void recoverLocked();
  void removeStaleFiles(bool keepPlan);
  // Moves files until row r's file has identity files[r] (none where empty).
  bool placeRowFiles(const RowFiles& files);
  bool writePlan(const RowFiles& files, const std::string& tableText, std::string& why);
  bool readPlan(RowFiles& files, std::string& tableText) const;

  // The steps of save, in its order.
  //
  // The table as it is on disk now, which another copy of the game may have
  // saved since this one read it; rows the file lacks come from before.
  // False, with why, for a file that is there and cannot be read.
  bool readTableOnDisk(const HighScoreRow (&before)[kHighScoreRows],
                       HighScoreRow (&table)[kHighScoreRows], std::string& why) const;
  // The identities of the files the rows have now.
  RowFiles rowFilesOnDisk() const;
  // rowFile written as the new row's file: its identity, or "" for none
  // (note then says why, where it could not be written).
  std::string keepNewRowFile(std::string_view rowFile, std::string& note) const;
  // The updated table saved, with the row files moved down from row and the
  // new file put in it (by a plan, when any file moves); false, with failed,
  // when the table was not saved, and then nothing moved.
  bool saveTableWithFiles(const HighScoreRow (&updated)[kHighScoreRows], const RowFiles& files,
                          int row, const std::string& newFile, std::string& failed);
  // The error of a save that changed nothing, for reason.
  std::string notSaved(const std::string& reason) const;

  std::string path(const std::string& name) const;

  std::string folder_;
  std::string table_;
};

// What a start does with the table at tablePath: a save cut short by a crash
// is finished (or dropped) first, so that the table shown is the one on disk;
// anything wrong with the file is told in one line on stderr; then the table
// is loaded (loadHighScores).
void startHighScores(HighScoreRow (&table)[kHighScoreRows], const std::string& tablePath);

// A row about to go into the table: the table before it, and the row.
struct NewHighScore {
  HighScoreRow before[kHighScoreRows];
  HighScoreRow entry;
};

// Saves the row into the table at tablePath with rowFile kept beside it (see
// HighScoreFolder::save); a failure is told in one line on stderr and a
// message box in the window.
void saveNewHighScore(const std::string& tablePath, const NewHighScore& score,
                      std::string_view rowFile);
