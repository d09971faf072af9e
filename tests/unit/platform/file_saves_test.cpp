// Saving and reading the game's files in awkward folders: links, read-only
// files and folders, planted temporary names, FIFOs, unreadable settings and
// odd line ends. Each case lays out a real folder, saves (or reads) in a child
// process, and compares everything on disk afterwards with what should be
// there. The child runs as an unprivileged user when the tests run as root,
// since mode bits do not bind root; and under a time limit, so a read or save
// that blocks on a FIFO fails the case instead of hanging the suite.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/dib_image.h"
#include "platform/software/settings_file/settings_file.h"
#include "play/high_score_folder.h"
#include "play/high_scores.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kPlayer = 65534;  // "nobody": a user with no special rights
constexpr const char* kOldScores = "OLD\r\n1\r\n1\r\n";
constexpr const char* kKey = "Software\\PLX";
constexpr const char* kValue = "KembrikSoundSetting";

// Ten rows 1000, 900 ... 100, levels 10 .. 1, initials "R0" .. "R9".
void fillTens(HighScoreRow (&table)[kHighScoreRows]) {
  for (int r = 0; r < kHighScoreRows; ++r) {
    std::snprintf(table[r].initials, sizeof table[r].initials, "R%d", r);
    table[r].score = 1000 - 100 * r;
    table[r].level = 10 - r;
  }
}

// What a save of fillTens writes: thirty CR LF lines.
std::string tensText() {
  std::string text;
  for (int r = 0; r < kHighScoreRows; ++r) {
    text += "R" + std::to_string(r) + "\r\n" + std::to_string(1000 - 100 * r) + "\r\n" +
            std::to_string(10 - r) + "\r\n";
  }
  return text;
}

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeBytes(const fs::path& path, const std::string& bytes, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary) << bytes;
  ::chmod(path.c_str(), mode);
}

// Contents as a readable line: the two high-score texts by name, anything
// else with its line ends spelt out.
std::string shown(const std::string& bytes) {
  if (bytes == tensText()) return "<new scores>";
  if (bytes == kOldScores) return "<old scores>";
  std::string out;
  for (char c : bytes) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string modeOf(const struct stat& st) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  return text;
}

// Everything under root, one line per entry, in name order; the root itself
// first, as ".".
std::vector<std::string> listing(const fs::path& root) {
  std::vector<std::string> lines;
  struct stat st;
  ::lstat(root.c_str(), &st);
  lines.push_back("./ " + modeOf(st));
  std::vector<fs::path> entries;
  for (const auto& e : fs::recursive_directory_iterator(root)) entries.push_back(e.path());
  std::sort(entries.begin(), entries.end());
  for (const fs::path& p : entries) {
    const std::string name = p.lexically_relative(root).string();
    ::lstat(p.c_str(), &st);
    if (S_ISLNK(st.st_mode)) {
      lines.push_back(name + " -> " + fs::read_symlink(p).string());
    } else if (S_ISDIR(st.st_mode)) {
      lines.push_back(name + "/ " + modeOf(st));
    } else if (S_ISFIFO(st.st_mode)) {
      lines.push_back(name + " fifo");
    } else {
      lines.push_back(name + " " + modeOf(st) + " " + shown(readBytes(p)));
    }
  }
  return lines;
}

class Folder {
 public:
  Folder() {
    char pattern[] = "/tmp/kembrik-saves-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    root_ = made ? made : "/tmp/kembrik-saves-failed";
    ::chmod(root_.c_str(), 0755);
  }
  ~Folder() {
    ::chmod(root_.c_str(), 0755);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

// Runs job in a child process, as the unprivileged player when the tests run
// as root (the folder is handed to that user first), with ten seconds to
// finish. True when the job returned true; false when it returned false, and
// also when it was killed (a hang shows as the alarm signal).
bool runAsPlayer(const fs::path& root, const std::function<bool()>& job, bool& finished) {
  const bool root_user = ::geteuid() == 0;
  if (root_user) {
    ::lchown(root.c_str(), kPlayer, kPlayer);
    for (const auto& e : fs::recursive_directory_iterator(root))
      ::lchown(e.path().c_str(), kPlayer, kPlayer);
  }
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(10);
    if (root_user &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kPlayer) != 0 || ::setuid(kPlayer) != 0)) {
      ::_exit(3);
    }
    ::umask(022);
    ::_exit(job() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  finished = WIFEXITED(status) && WEXITSTATUS(status) != 3;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

enum class Saved { HighScores, Settings };

bool save(Saved what, const fs::path& root) {
  if (what == Saved::HighScores) {
    HighScoreRow table[kHighScoreRows];
    fillTens(table);
    return saveHighScores(table, (root / "hiscores.dat").c_str());
  }
  SettingsFile settings((root / "settings.ini").string());
  return settings.write(kKey, kValue, "N");
}

struct SaveCase {
  const char* name;
  std::function<void(const fs::path&)> layOut;
  Saved what;
  bool saved;
  std::vector<std::string> after;
};

const std::string kSettingsUnreadable = "[Software\\PLX]\nKembrikSoundSetting=Y\n[Other]\nkeep=1\n";

// One byte over what a settings file may hold, with the value in its first
// lines: too large to be anyone's settings.
std::string oversizedSettings() {
  std::string text = "[Software\\PLX]\nKembrikSoundSetting=Y\n";
  text.resize(64 * 1024 + 1, ';');
  return text;
}

const std::vector<SaveCase>& saveCases() {
  static const std::vector<SaveCase> cases = {
      {"no file yet",
       [](const fs::path&) {},
       Saved::HighScores,
       true,
       {"./ 0755", "hiscores.dat 0644 <new scores>"}},
      {"a file is replaced and keeps its mode",
       [](const fs::path& d) { writeBytes(d / "hiscores.dat", kOldScores, 0640); },
       Saved::HighScores,
       true,
       {"./ 0755", "hiscores.dat 0640 <new scores>"}},
      {"a link stays a link, its target gets the table",
       [](const fs::path& d) {
         fs::create_directory(d / "real");
         ::chmod((d / "real").c_str(), 0755);
         writeBytes(d / "real" / "scores.dat", kOldScores);
         fs::create_symlink("real/scores.dat", d / "hiscores.dat");
       },
       Saved::HighScores,
       true,
       {"./ 0755", "hiscores.dat -> real/scores.dat", "real/ 0755",
        "real/scores.dat 0644 <new scores>"}},
      {"a link to nothing is left alone",
       [](const fs::path& d) { fs::create_symlink("gone.dat", d / "hiscores.dat"); },
       Saved::HighScores,
       false,
       {"./ 0755", "hiscores.dat -> gone.dat"}},
      {"a read-only file is not replaced",
       [](const fs::path& d) { writeBytes(d / "hiscores.dat", kOldScores, 0444); },
       Saved::HighScores,
       false,
       {"./ 0755", "hiscores.dat 0444 <old scores>"}},
      {"a read-only folder with a writable file is written in place",
       [](const fs::path& d) {
         writeBytes(d / "hiscores.dat", kOldScores, 0644);
         ::chmod(d.c_str(), 0555);
       },
       Saved::HighScores,
       true,
       {"./ 0555", "hiscores.dat 0644 <new scores>"}},
      {"a read-only folder without the file takes none",
       [](const fs::path& d) { ::chmod(d.c_str(), 0555); },
       Saved::HighScores,
       false,
       {"./ 0555"}},
      {"a planted temporary link is not written through",
       [](const fs::path& d) {
         writeBytes(d / "victim.txt", "precious");
         writeBytes(d / "hiscores.dat", kOldScores);
         fs::create_symlink("victim.txt", d / "hiscores.dat.tmp");
       },
       Saved::HighScores,
       true,
       {"./ 0755", "hiscores.dat 0644 <new scores>", "hiscores.dat.tmp -> victim.txt",
        "victim.txt 0644 precious"}},
      {"a FIFO is refused without waiting",
       [](const fs::path& d) { ::mkfifo((d / "hiscores.dat").c_str(), 0644); },
       Saved::HighScores,
       false,
       {"./ 0755", "hiscores.dat fifo"}},
      {"a folder in the file's place is refused",
       [](const fs::path& d) {
         fs::create_directory(d / "hiscores.dat");
         ::chmod((d / "hiscores.dat").c_str(), 0755);
       },
       Saved::HighScores,
       false,
       {"./ 0755", "hiscores.dat/ 0755"}},
      {"settings: a new file holds the one value",
       [](const fs::path&) {},
       Saved::Settings,
       true,
       {"./ 0755", "settings.ini 0644 [Software\\PLX]\\nKembrikSoundSetting=N\\n"}},
      {"settings: a file that cannot be read is never written",
       [](const fs::path& d) { writeBytes(d / "settings.ini", kSettingsUnreadable, 0200); },
       Saved::Settings,
       false,
       {"./ 0755",
        "settings.ini 0200 [Software\\PLX]\\nKembrikSoundSetting=Y\\n[Other]\\nkeep=1\\n"}},
      {"settings: every other line keeps its bytes, CR CR LF too",
       [](const fs::path& d) {
         writeBytes(d / "settings.ini",
                    "[Other]\r\nv=1\r\r\n[Software\\PLX]\r\nKembrikSoundSetting=Y\r\nlast");
       },
       Saved::Settings,
       true,
       {"./ 0755",
        "settings.ini 0644 "
        "[Other]\\r\\nv=1\\r\\r\\n[Software\\PLX]\\r\\nKembrikSoundSetting=N\\r\\nlast"}},
      {"settings: a link stays a link",
       [](const fs::path& d) {
         writeBytes(d / "kept.ini", "[Software\\PLX]\nKembrikSoundSetting=Y\n");
         fs::create_symlink("kept.ini", d / "settings.ini");
       },
       Saved::Settings,
       true,
       {"./ 0755", "kept.ini 0644 [Software\\PLX]\\nKembrikSoundSetting=N\\n",
        "settings.ini -> kept.ini"}},
      {"settings: a FIFO is refused without waiting",
       [](const fs::path& d) { ::mkfifo((d / "settings.ini").c_str(), 0644); },
       Saved::Settings,
       false,
       {"./ 0755", "settings.ini fifo"}},
      {"settings: a file over 64 KiB is left as it is",
       [](const fs::path& d) { writeBytes(d / "settings.ini", oversizedSettings()); },
       Saved::Settings,
       false,
       {"./ 0755", "settings.ini 0644 " + shown(oversizedSettings())}},
      {"settings: the value already there is not written again",
       [](const fs::path& d) {
         writeBytes(d / "settings.ini", "[Software\\PLX]\r\nKembrikSoundSetting=N\r\n", 0444);
       },
       Saved::Settings,
       true,
       {"./ 0755", "settings.ini 0444 [Software\\PLX]\\r\\nKembrikSoundSetting=N\\r\\n"}},
  };
  return cases;
}

TEST(FileSaves, WhatIsOnDiskAfterASave) {
  for (const SaveCase& c : saveCases()) {
    Folder folder;
    c.layOut(folder.root());
    bool finished = false;
    const bool saved = runAsPlayer(
        folder.root(), [&] { return save(c.what, folder.root()); }, finished);
    EXPECT_TRUE(finished) << c.name << ": the save did not finish";
    EXPECT_EQ(saved, c.saved) << c.name;
    // No temporary file is left behind either: the listing is everything.
    EXPECT_EQ(listing(folder.root()), c.after) << c.name;
  }
}

// Reads of something that is not a regular file give what a missing file
// gives, at once.
TEST(FileSaves, ReadsRefuseWhatIsNotARegularFile) {
  struct ReadCase {
    const char* name;
    std::function<void(const fs::path&)> layOut;
    std::function<bool(const fs::path&)> reads;  // true when the read found something
  };
  auto fifo = [](const char* name) {
    return [name](const fs::path& d) { ::mkfifo((d / name).c_str(), 0644); };
  };
  auto folderNamed = [](const char* name) {
    return [name](const fs::path& d) { fs::create_directory(d / name); };
  };
  auto scores = [](const fs::path& d) {
    HighScoreRow table[kHighScoreRows];
    return loadHighScores(table, (d / "hiscores.dat").c_str());
  };
  auto picture = [](const fs::path& d) {
    DibImage image;
    const bool loaded = image.load((d / "title.bmp").c_str());
    return loaded || image.lastError().find("not a regular file") == std::string::npos;
  };
  auto setting = [](const fs::path& d) {
    char value[1024];
    return SettingsFile((d / "settings.ini").string()).read(kKey, kValue, value);
  };
  const ReadCase cases[] = {
      {"high scores from a FIFO", fifo("hiscores.dat"), scores},
      {"high scores from a folder", folderNamed("hiscores.dat"), scores},
      {"a picture from a FIFO", fifo("title.bmp"), picture},
      {"settings from a FIFO", fifo("settings.ini"), setting},
      {"settings from a folder", folderNamed("settings.ini"), setting},
      {"settings over 64 KiB",
       [](const fs::path& d) { writeBytes(d / "settings.ini", oversizedSettings()); }, setting},
  };
  for (const ReadCase& c : cases) {
    Folder folder;
    c.layOut(folder.root());
    bool finished = false;
    const bool found = runAsPlayer(
        folder.root(), [&] { return c.reads(folder.root()); }, finished);
    EXPECT_TRUE(finished) << c.name << ": the read did not finish";
    EXPECT_FALSE(found) << c.name;
  }
}

// A file may say it is empty and hold more, as /proc's do (or grow after its
// size was read): the limit holds for what is read, not only for the size
// it gave.
TEST(FileSaves, AReadHoldsToItsLimitWhateverSizeTheFileGave) {
  const char* says_empty = "/proc/self/maps";
  std::string whole;
  ASSERT_TRUE(readWholeFile(says_empty, whole)) << "no " << says_empty << " here";
  ASSERT_GT(whole.size(), 16u);
  std::string bytes = "left over";
  OpenFailure why;
  EXPECT_FALSE(readWholeFile(says_empty, bytes, &why, 16));
  EXPECT_TRUE(bytes.empty());
  EXPECT_NE(why.reason.find("more than the 16 it may hold"), std::string::npos) << why.reason;
  EXPECT_TRUE(readWholeFile(says_empty, bytes, &why, 1 << 20));
}

// A folder that takes no new file has its files rewritten in place. On a disk
// too full for the new contents the old ones stay whole: the process may
// write no further than a few bytes past the old end.
TEST(FileSaves, AnInPlaceRewriteThatCannotFinishLeavesTheOldFileWhole) {
  const struct {
    std::size_t oldSize, newSize;
    bool saved;
  } cases[] = {{8180, 8192, false}, {8180, 8184, true}, {8180, 100, true}};
  for (const auto& c : cases) {
    Folder folder;
    const fs::path file = folder.root() / "settings.ini";
    const std::string old(c.oldSize, 'o'), fresh(c.newSize, 'n');
    writeBytes(file, old);
    ::chmod(folder.root().c_str(), 0555);
    bool finished = false;
    const bool saved = runAsPlayer(
        folder.root(),
        [&] {
          std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing
          const rlimit limit{c.oldSize + 6, c.oldSize + 6};
          ::setrlimit(RLIMIT_FSIZE, &limit);
          return saveWholeFile(file.c_str(), fresh);
        },
        finished);
    EXPECT_TRUE(finished);
    EXPECT_EQ(saved, c.saved) << c.newSize;
    const std::string after = readBytes(file);
    EXPECT_TRUE(after == (c.saved ? fresh : old))
        << c.newSize << ": " << after.size() << " bytes, ending in \""
        << after.substr(after.size() - 4) << "\"";
  }
}

// Whatever is wrong with hiscores.dat is told on stderr, each line naming the
// file and the reason, as the game starts and as it saves a new row with its
// recording; a table that could not be saved gets no recording either.
TEST(FileSaves, TableFileProblemsAreToldInALine) {
  struct ProblemCase {
    const char* name;
    std::function<void(const fs::path&)> layOut;
    std::vector<std::string> told;  // what the lines say, in order; none for a sound file
    bool saved;
  };
  auto table = [](const std::string& text, mode_t mode = 0644) {
    return [text, mode](const fs::path& d) { writeBytes(d / "hiscores.dat", text, mode); };
  };
  auto link = [](const std::string& to) {
    return [to](const fs::path& d) { fs::create_symlink(to, d / "hiscores.dat"); };
  };
  std::string manyRows;
  for (int r = 0; r < 100000; ++r) manyRows += "AAA\r\n1\r\n1\r\n";
  const std::string tens = tensText();
  const std::vector<ProblemCase> cases = {
      {"a sound table", table(tens), {}, true},
      {"200 MB",
       [](const fs::path& d) {
         writeBytes(d / "hiscores.dat", "");
         fs::resize_file(d / "hiscores.dat", 200u << 20);
       },
       {"209715200 bytes, more than a table can be"},
       true},
      {"100,000 rows", table(manyRows), {"1100000 bytes, more than a table can be"}, true},
      {"NUL bytes",
       table(std::string("A\0C\r\n5\r\n1\r\n", 11) + tens.substr(12)),
       {"holds NUL bytes"},
       true},
      {"a score out of range",
       table("AAA\r\n-99999999999\r\n1\r\n" + tens.substr(12)),
       {"row 1's score line \"-99999999999\" is out of range"},
       true},
      {"binary", table("\x01\x02\x03\x04" + tens), {"is not text"}, true},
      {"forty rows", table(tens + tens.substr(0, 120)), {"has 60 lines"}, true},
      {"a link to a table elsewhere",
       [&tens](const fs::path& d) {
         writeBytes(d / "kept.dat", tens);
         fs::create_symlink("kept.dat", d / "hiscores.dat");
       },
       {},
       true},
      {"a link to nothing",
       link("gone.dat"),
       {"a link that leads nowhere", "a link that leads nowhere"},
       false},
      {"a link to /dev/zero",
       link("/dev/zero"),
       {"not a regular file", "not a regular file"},
       false},
      {"a link loop",
       [](const fs::path& d) {
         fs::create_symlink("loop.dat", d / "hiscores.dat");
         fs::create_symlink("hiscores.dat", d / "loop.dat");
       },
       {"Too many levels of symbolic links", "Too many levels of symbolic links"},
       false},
      {"a FIFO",
       [](const fs::path& d) { ::mkfifo((d / "hiscores.dat").c_str(), 0644); },
       {"not a regular file", "not a regular file"},
       false},
      {"a folder",
       [](const fs::path& d) { fs::create_directory(d / "hiscores.dat"); },
       {"a folder, not a file", "a folder, not a file"},
       false},
      {"mode 000", table(tens, 0), {"Permission denied", "Permission denied"}, false},
      {"mode 444", table(tens, 0444), {"Permission denied"}, false},
      {"a read-only folder",
       [&tens](const fs::path& d) {
         writeBytes(d / "hiscores.dat", tens);
         ::chmod(d.c_str(), 0555);
       },
       {"cannot keep the game's recording"},
       true},
      {"a read-only folder without a table",
       [](const fs::path& d) { ::chmod(d.c_str(), 0555); },
       {"Permission denied"},
       false},
  };
  for (const ProblemCase& c : cases) {
    Folder folder;
    c.layOut(folder.root());
    const std::string path = (folder.root() / "hiscores.dat").string();
    const std::string errors = (folder.root().string() + ".stderr");
    bool finished = false;
    runAsPlayer(
        folder.root(),
        [&] {
          if (!std::freopen(errors.c_str(), "w", stderr)) return false;
          NewHighScore score{};
          startHighScores(score.before, path);
          score.entry = HighScoreRow{"NEW", 5000, 20};
          saveNewHighScore(path, score, "the game's recording");
          std::fflush(stderr);  // the child ends with _exit, which flushes nothing
          return true;
        },
        finished);
    EXPECT_TRUE(finished) << c.name;
    const std::string stderrText = readBytes(errors);
    ::unlink(errors.c_str());
    std::vector<std::string> lines;
    std::istringstream told(stderrText);
    for (std::string line; std::getline(told, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), c.told.size()) << c.name << ":\n" << stderrText;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].rfind("kembrik: ", 0), 0u) << c.name << ": " << lines[i];
      EXPECT_NE(lines[i].find(folder.root().string()), std::string::npos)
          << c.name << ": " << lines[i];
      EXPECT_NE(lines[i].find(c.told[i]), std::string::npos) << c.name << ": " << lines[i];
    }
    // Whether the new row is on disk, and its recording only when it was kept.
    HighScoreRow after[kHighScoreRows];
    ::chmod(folder.root().c_str(), 0755);
    const bool onDisk = readHighScoreRows(after, path.c_str()) > 0 && after[0].score == 5000;
    EXPECT_EQ(onDisk, c.saved) << c.name;
    EXPECT_EQ(fs::exists(folder.root() / "hiscore-01.kbr"),
              c.saved && c.name != std::string("a read-only folder"))
        << c.name;
  }
}

}  // namespace
