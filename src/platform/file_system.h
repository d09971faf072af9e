// Reading and saving the game's own files (the high-score table, the
// settings, the art) so that a careless or hostile folder can neither hang
// the game nor cost it a file. Every system the game is built for provides
// these few functions; the game calls them instead of opening files itself.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Why a file could not be opened.
struct OpenFailure {
  bool missing = false;  // nothing by that name, or a link to nothing
  std::string reason;    // for a message: "not a regular file", "Permission denied", ...
};

// An existing regular file opened for reading in binary mode, or null. A
// folder, a FIFO or a device is refused at once and never waited on. why,
// when given, says what went wrong.
std::FILE* openRegularFile(const char* path, OpenFailure* why = nullptr);

// The whole of an existing regular file, opened as openRegularFile opens it.
// False, with bytes empty, when it cannot be opened or read through, or when
// it holds more than limit bytes (refused from its size, before any is read).
bool readWholeFile(const char* path, std::string& bytes, OpenFailure* why = nullptr,
                   std::size_t limit = static_cast<std::size_t>(-1));

// Replaces the contents of the file at path by bytes, so that a reader, or a
// crash at any moment, finds either the old contents whole or the new ones:
// the bytes go to a fresh temporary file beside the file, which is flushed to
// disk and renamed over it. A link stays a link: the file it leads to is the
// one replaced. When the folder takes no new file but the file itself may be
// written, the file is rewritten in place instead.
// False, and the file left as it was, for a link that leads nowhere, a file
// that cannot be written, something that is not a regular file, or any
// failure on the way; why, when given, then says which ("Permission denied",
// "No space left on device", "a link that leads nowhere", ...).
bool saveWholeFile(const char* path, std::string_view bytes, std::string* why = nullptr);
// The system's part of saveWholeFile, which counts the calls
// (posix_file_system.cpp, windows_file_system.cpp).
bool replaceWholeFile(const char* path, std::string_view bytes, std::string* why);

// Renames the file from over to (which it replaces), both in one folder, and
// waits until the rename is on disk.
bool moveFile(const char* from, const char* to);

// Holds the lock of a folder while it lives, so that two copies of the game
// saving into one folder take turns: a lock on the folder itself where the
// system allows it (flock), else on a file "hiscores.lock" in it (LockFileEx).
// Waits for another holder to let go. held() is false where no lock could be
// had at all (a folder that is not there); the caller goes on without one.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return handle_ != kNone; }

 private:
  static constexpr long long kNone = -1;
  long long handle_ = kNone;  // a descriptor or a HANDLE
};

// How many times saveWholeFile has been called, failed saves too: whatever
// copies the game's files elsewhere (the page keeps them in the browser's
// storage) need look at them again only when this has moved.
unsigned long long wholeFileSaves();

// Creates every missing folder on the way to path's folder (private to the
// user where the system has modes); what cannot be made is left for the save
// to report.
void makeParentFolders(const std::string& path);

// Makes stream write "\n" as the one byte it is, where the system's text mode
// would turn it into "\r\n"; does nothing on systems without that mode.
void useBinaryMode(std::FILE* stream);
