#include "play/high_score_folder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "platform/file_system.h"
#include "platform/services.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kNewRowFile = "hiscore-new.kbr";
constexpr const char* kPlanFile = "hiscores.move";
constexpr const char* kPlanHeader = "kembrik row files 1";
// A file on its way to a row is parked under the row's name with this after it.
constexpr const char* kParked = ".moving";
// What saveWholeFile's temporary names start with after the file's own name.
constexpr const char* kTemporary = ".tmp-";
// Bytes at a file's end that tell it apart (a recording's claim and checksum).
constexpr std::size_t kIdentityTail = 64;

bool startsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

bool exists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

void removeFile(const std::string& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

std::uint64_t fnv1a(std::uint64_t hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
  return hash;
}

// updated: table with entry put in its place. The row it took, or -1 where
// it took none.
int insertEntry(const HighScoreRow (&table)[kHighScoreRows], const HighScoreRow& entry,
                HighScoreRow (&updated)[kHighScoreRows]) {
  std::memcpy(updated, table, sizeof updated);
  insertHighScore(updated, entry.initials, entry.score, entry.level);
  for (int r = 0; r < kHighScoreRows; ++r) {
    if (std::memcmp(&updated[r], &table[r], sizeof updated[r]) != 0) return r;
  }
  return -1;
}

}  // namespace

HighScoreFolder::HighScoreFolder(std::string tablePath)
    : folder_(fs::path(tablePath).parent_path().string()), table_(std::move(tablePath)) {}

std::string HighScoreFolder::rowFileName(int row) {
  char name[32];
  std::snprintf(name, sizeof name, "hiscore-%02d.kbr", row + 1);
  return name;
}

std::string HighScoreFolder::path(const std::string& name) const {
  return (fs::path(folder_) / name).string();
}

std::string HighScoreFolder::rowPath(int row) const {
  return path(rowFileName(row));
}

std::string HighScoreFolder::fileIdentity(const std::string& path) {
  std::FILE* file = openRegularFile(path.c_str());
  if (!file) return "";
  const long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
  unsigned char tail[kIdentityTail];
  std::size_t got = 0;
  if (size >= 0) {
    const long from =
        size > static_cast<long>(kIdentityTail) ? size - static_cast<long>(kIdentityTail) : 0;
    if (std::fseek(file, from, SEEK_SET) == 0) got = std::fread(tail, 1, sizeof tail, file);
  }
  std::fclose(file);
  if (size < 0) return "";
  std::uint64_t hash = fnv1a(0xcbf29ce484222325ull, tail, got);
  char text[48];
  std::snprintf(text, sizeof text, "%ld-%016llx", size, static_cast<unsigned long long>(hash));
  return text;
}

bool HighScoreFolder::writePlan(const RowFiles& files, const std::string& tableText,
                                std::string& why) {
  std::string plan = std::string(kPlanHeader) + "\n";
  for (const std::string& id : files) plan += (id.empty() ? "-" : id) + "\n";
  plan += tableText;
  return saveWholeFile(path(kPlanFile).c_str(), plan, &why);
}

bool HighScoreFolder::readPlan(RowFiles& files, std::string& tableText) const {
  std::string plan;
  if (!readWholeFile(path(kPlanFile).c_str(), plan, nullptr, 64 * 1024)) return false;
  std::size_t at = 0;
  auto line = [&](std::string& out) {
    const std::size_t end = plan.find('\n', at);
    if (end == std::string::npos) return false;
    out = plan.substr(at, end - at);
    at = end + 1;
    return true;
  };
  std::string header;
  if (!line(header) || header != kPlanHeader) return false;
  for (std::string& id : files) {
    if (!line(id)) return false;
    if (id == "-") id.clear();
  }
  tableText = plan.substr(at);
  return true;
}

bool HighScoreFolder::placeRowFiles(const RowFiles& files) {
  // Every file that could be one a row wants, by identity: the rows' own,
  // the new row's, and any parked on the way by a move cut short.
  std::map<std::string, std::string> where;
  auto offer = [&](const std::string& p) {
    const std::string id = fileIdentity(p);
    if (!id.empty()) where.emplace(id, p);
  };
  for (int r = 0; r < kHighScoreRows; ++r) offer(rowPath(r) + kParked);
  for (int r = 0; r < kHighScoreRows; ++r) offer(rowPath(r));
  offer(path(kNewRowFile));

  // First every file that is not where it belongs is parked beside the row
  // that wants it; then the parked files take their rows. No rename lands on
  // a file still wanted elsewhere, so a move cut short anywhere can be made
  // again from what is on disk.
  bool ok = true;
  for (int r = 0; r < kHighScoreRows; ++r) {
    if (files[r].empty() || fileIdentity(rowPath(r)) == files[r]) continue;
    const auto found = where.find(files[r]);
    if (found == where.end()) continue;  // nowhere to be had: the row goes without
    const std::string parked = rowPath(r) + kParked;
    if (found->second != parked) ok = moveFile(found->second.c_str(), parked.c_str()) && ok;
    found->second = parked;
  }
  for (int r = 0; r < kHighScoreRows; ++r) {
    const std::string parked = rowPath(r) + kParked;
    if (!exists(parked)) continue;
    if (!files[r].empty() && fileIdentity(parked) == files[r]) {
      ok = moveFile(parked.c_str(), rowPath(r).c_str()) && ok;
    } else {
      removeFile(parked);  // left by some other move, and no row's now
    }
  }
  // What no row wants any more goes: the file of the row that fell off, and
  // files of rows whose games were never kept.
  for (int r = 0; r < kHighScoreRows; ++r) {
    if (files[r].empty() && exists(rowPath(r))) removeFile(rowPath(r));
  }
  removeFile(path(kNewRowFile));
  return ok;
}

void HighScoreFolder::removeStaleFiles(bool keepPlan) {
  // Only names of our own: a killed save's temporary copies of the table,
  // the plan and the row files, and the new row's file without its plan.
  std::vector<std::string> ours = {fs::path(table_).filename().string(), kPlanFile, kNewRowFile,
                                   kLastGameFile};
  for (int r = 0; r < kHighScoreRows; ++r) ours.push_back(rowFileName(r));
  std::error_code error;
  for (fs::directory_iterator it(folder_.empty() ? "." : folder_, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    for (const std::string& own : ours) {
      if (startsWith(name, own + kTemporary) || (!keepPlan && name == own + kParked)) {
        removeFile(it->path().string());
      }
    }
  }
  if (!keepPlan) removeFile(path(kNewRowFile));
}

void HighScoreFolder::recoverLocked() {
  if (!exists(path(kPlanFile))) {
    removeStaleFiles(false);
    return;
  }
  RowFiles files;
  std::string planned, onDisk;
  const bool planRead = readPlan(files, planned);
  // The table on disk is the plan's: the save happened and its files move
  // now. Any other table: the save never got that far, and nothing moved.
  if (planRead && readWholeFile(table_.c_str(), onDisk) && onDisk == planned) {
    if (placeRowFiles(files)) removeFile(path(kPlanFile));
    removeStaleFiles(true);
    return;
  }
  removeFile(path(kPlanFile));
  removeStaleFiles(false);
}

void HighScoreFolder::recover() {
  const FolderLock lock(folder_);
  recoverLocked();
}

std::string HighScoreFolder::notSaved(const std::string& reason) const {
  return "cannot save the high scores in " + table_ + " (" + reason +
         "); the table on disk and its recordings are as they were";
}

bool HighScoreFolder::readTableOnDisk(const HighScoreRow (&before)[kHighScoreRows],
                                      HighScoreRow (&table)[kHighScoreRows],
                                      std::string& why) const {
  std::memcpy(table, before, sizeof table);
  OpenFailure failure;
  if (readHighScoreRows(table, table_.c_str(), &failure) < 0 && !failure.missing) {
    why = "it cannot be read: " + failure.reason;
    return false;
  }
  return true;
}

HighScoreFolder::RowFiles HighScoreFolder::rowFilesOnDisk() const {
  RowFiles files;
  for (int r = 0; r < kHighScoreRows; ++r) files[r] = fileIdentity(rowPath(r));
  return files;
}

std::string HighScoreFolder::keepNewRowFile(std::string_view rowFile, std::string& note) const {
  if (rowFile.empty()) return "";
  std::string failed;
  if (saveWholeFile(path(kNewRowFile).c_str(), rowFile, &failed)) {
    return fileIdentity(path(kNewRowFile));
  }
  note = "cannot keep the game's recording in " + path(kNewRowFile) + " (" + failed +
         "); its row has none";
  return "";
}

bool HighScoreFolder::saveTableWithFiles(const HighScoreRow (&updated)[kHighScoreRows],
                                         const RowFiles& files, int row, const std::string& newFile,
                                         std::string& failed) {
  const std::string text = highScoreText(updated);
  const bool filesMove = std::any_of(files.begin() + row, files.end(),
                                     [](const std::string& id) { return !id.empty(); });
  if (!filesMove && newFile.empty()) {
    // No file to keep in step: the table alone, which a folder that takes
    // no new file can still have written in place.
    return saveWholeFile(table_.c_str(), text, &failed);
  }
  RowFiles planned = files;
  for (int r = kHighScoreRows - 1; r > row; --r) planned[r] = files[r - 1];
  planned[row] = newFile;
  if (writePlan(planned, text, failed)) {
    if (saveWholeFile(table_.c_str(), text, &failed)) {
      if (placeRowFiles(planned)) removeFile(path(kPlanFile));
      return true;
    }
    removeFile(path(kPlanFile));
  }
  removeFile(path(kNewRowFile));
  return false;
}

HighScoreFolder::Saved HighScoreFolder::save(const HighScoreRow (&before)[kHighScoreRows],
                                             const HighScoreRow& entry, std::string_view rowFile) {
  Saved result;
  const FolderLock lock(folder_);
  recoverLocked();

  HighScoreRow table[kHighScoreRows];
  std::string why;
  if (!readTableOnDisk(before, table, why)) {
    result.error = notSaved(why);
    return result;
  }
  HighScoreRow updated[kHighScoreRows];
  result.row = insertEntry(table, entry, updated);
  result.ok = true;
  if (result.row < 0) return result;  // better rows were saved meanwhile

  const RowFiles files = rowFilesOnDisk();
  const std::string newFile = keepNewRowFile(rowFile, result.note);
  if (saveTableWithFiles(updated, files, result.row, newFile, why)) return result;
  result = Saved{};
  result.error = notSaved(why);
  return result;
}

void startHighScores(HighScoreRow (&table)[kHighScoreRows], const std::string& tablePath) {
  HighScoreFolder(tablePath).recover();
  const std::string problem = highScoreFileProblem(tablePath.c_str());
  if (!problem.empty())
    std::fprintf(stderr, "kembrik: %s %s\n", tablePath.c_str(), problem.c_str());
  loadHighScores(table, tablePath.c_str());
}

void saveNewHighScore(const std::string& tablePath, const NewHighScore& score,
                      std::string_view rowFile) {
  const HighScoreFolder::Saved saved =
      HighScoreFolder(tablePath).save(score.before, score.entry, rowFile);
  if (saved.ok) {
    if (!saved.note.empty()) std::fprintf(stderr, "kembrik: %s\n", saved.note.c_str());
    return;
  }
  std::fprintf(stderr, "kembrik: %s\n", saved.error.c_str());
  if (servicesInstalled()) services().messageBox(saved.error.c_str(), "Kembrik");
}
