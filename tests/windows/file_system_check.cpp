// The game's file services on Windows, on real files: a save reads back and
// leaves no temporary behind, a read-only file is skipped, a folder or a
// device is refused, a missing file says so, parent folders get made, a move
// replaces what it lands on, and the high-score table's folder moves its
// rows' files with the rows under its lock.
// Prints each failed check; exit status 1 when any failed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/file_system.h"
#include "play/high_score_folder.h"

namespace fs = std::filesystem;

namespace {

// Raised by check() and read by main at the end, so one failure does not stop the checks after it.
int failures = 0;

void check(bool ok, const char* what) {
  if (!ok) {
    std::printf("FAILED: %s\n", what);
    ++failures;
  }
}

// A failed read gives a marker text that equals none of the expected contents, so the comparison
// fails instead of passing by accident.
std::string contents(const fs::path& p) {
  std::string bytes;
  return readWholeFile(p.string().c_str(), bytes) ? bytes : std::string("<unreadable>");
}

// Counts regular files directly in the folder; subfolders and what they hold are left out.
int filesIn(const fs::path& folder) {
  int n = 0;
  for (const auto& entry : fs::directory_iterator(folder)) n += entry.is_regular_file() ? 1 : 0;
  return n;
}

// "in-place FILE SIZE": saves SIZE bytes of 'n' over FILE and says whether
// it saved; the caller lays out a folder that takes no new file, and may
// limit how far the process may write.
int saveOver(const char* path, const char* size) {
  const std::string bytes(static_cast<std::size_t>(std::strtoul(size, nullptr, 10)), 'n');
  std::string why;
  const bool saved = saveWholeFile(path, bytes, &why);
  std::printf("%s%s\n", saved ? "saved" : "refused: ", why.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "in-place") return saveOver(argv[2], argv[3]);
  const fs::path root = fs::temp_directory_path() / "kembrik-file-system-check";
  std::error_code ignored;
  fs::remove_all(root, ignored);
  fs::create_directories(root);
  const fs::path scores = root / "hiscores.dat";

  check(saveWholeFile(scores.string().c_str(), "AAA\n5\n1\n"), "a new file is saved");
  check(contents(scores) == "AAA\n5\n1\n", "a new file reads back byte for byte");
  check(saveWholeFile(scores.string().c_str(), std::string("B\r\n\x1a\0z", 6)),
        "an existing file is replaced");
  check(contents(scores) == std::string("B\r\n\x1a\0z", 6), "binary bytes read back unchanged");
  check(filesIn(root) == 1, "no temporary file is left beside the saved one");

  fs::permissions(scores, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  check(!saveWholeFile(scores.string().c_str(), "new"), "a read-only file is not replaced");
  fs::permissions(scores, fs::perms::owner_write, fs::perm_options::add);
  check(contents(scores) == std::string("B\r\n\x1a\0z", 6), "a read-only file keeps its bytes");

  OpenFailure why;
  check(openRegularFile(root.string().c_str(), &why) == nullptr, "a folder is refused");
  check(!why.missing && why.reason == "a folder, not a file", "a folder is named as one");
  check(openRegularFile((root / "absent.dat").string().c_str(), &why) == nullptr && why.missing,
        "a missing file is reported missing");
  check(openRegularFile("NUL", &why) == nullptr, "a device is refused");
  check(!saveWholeFile(root.string().c_str(), "x"), "a folder is not saved over");

  const fs::path nested = root / "a" / "b" / "settings.ini";
  makeParentFolders(nested.string());
  check(fs::is_directory(root / "a" / "b"), "parent folders are made");
  check(saveWholeFile(nested.string().c_str(), "[Software\\PLX]\r\n"), "a save in them works");

  const fs::path moved = root / "moved.dat";
  check(saveWholeFile(moved.string().c_str(), "old"), "a file to be replaced is saved");
  check(moveFile(nested.string().c_str(), moved.string().c_str()), "a move lands on a file");
  check(contents(moved) == "[Software\\PLX]\r\n" && !fs::exists(nested), "the move replaced it");

  // Eleven games into an empty table, each with its file: the best ten keep
  // theirs, best first, and nothing of the saves is left over.
  const fs::path tableFolder = root / "table";
  fs::create_directories(tableFolder);
  const std::string table = (tableFolder / "hiscores.dat").string();
  bool saved = true;
  for (int i = 1; i <= 11; ++i) {
    NewHighScore score{};
    readHighScoreRows(score.before, table.c_str());
    score.entry = HighScoreRow{"W", 100 * i, i};
    saved =
        HighScoreFolder(table).save(score.before, score.entry, "game " + std::to_string(i)).ok &&
        saved;
  }
  check(saved, "the table saves with its files");
  bool inStep = true;
  for (int r = 0; r < kHighScoreRows; ++r) {
    inStep = contents(tableFolder / HighScoreFolder::rowFileName(r)) ==
                 "game " + std::to_string(11 - r) &&
             inStep;
  }
  check(inStep, "each row has its game's file");
  check(!fs::exists(tableFolder / "hiscore-new.kbr") && !fs::exists(tableFolder / "hiscores.move"),
        "nothing of the saves is left over");
  check(FolderLock(tableFolder.string()).held(), "the folder's lock is had");

  fs::remove_all(root, ignored);
  std::printf("%d file service checks failed\n", failures);
  return failures ? 1 : 0;
}
