// The game's file services on Windows. Paths are in the ANSI code page, as
// the game's text is. Windows has no FIFOs in the file name space, but names
// such as "CON" or "\\.\pipe\x" open devices and pipes: only disk files are
// accepted.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/file_system.h"
#include "platform/open_failure_report.h"

namespace {

// Closes a handle when it goes out of scope.
class Handle {
 public:
  explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  Handle(Handle&& other) noexcept : h_(other.release()) {}
  Handle& operator=(Handle&& other) noexcept {
    reset();
    h_ = other.release();
    return *this;
  }
  ~Handle() { reset(); }
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE release() {
    const HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return h;
  }
  bool reset() {
    const bool ok = !valid() || CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE h_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool isMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

const char* reasonOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return "No such file or directory";
    case ERROR_ACCESS_DENIED:
      return "Permission denied";
    case ERROR_SHARING_VIOLATION:
      return "in use by another program";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "No space left on device";
    default: {
      // The game has one thread: one buffer serves every message.
      static char text[40];
      std::snprintf(text, sizeof text, "Windows error %lu", static_cast<unsigned long>(error));
      return text;
    }
  }
}

// A failed step's reason, from the last error before anything changes it.
bool failWith(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}
bool failWithLastError(std::string* why) {
  return failWith(why, reasonOf(GetLastError()));
}

bool writeAll(HANDLE h, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(h, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

bool seekTo(HANDLE h, std::size_t offset) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
}

// The fallback for a folder that takes no new file: the new bytes written
// over the open file, as safe as the folder allows. The part past the old end
// goes first: on a disk too full for it the file is cut back to its old
// length and holds its old bytes whole. The rest then overwrites clusters the
// file already has, and a shorter file is cut to its new length last.
bool rewriteInPlace(HANDLE h, std::string_view bytes, std::string* why) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(h, &size)) return failWithLastError(why);
  const std::size_t oldSize = static_cast<std::size_t>(size.QuadPart);
  if (bytes.size() > oldSize && !(seekTo(h, oldSize) && writeAll(h, bytes.substr(oldSize)))) {
    const DWORD error = GetLastError();
    if (seekTo(h, oldSize) && SetEndOfFile(h)) FlushFileBuffers(h);
    return failWith(why, reasonOf(error));
  }
  if (!(seekTo(h, 0) && writeAll(h, bytes.substr(0, oldSize)))) return failWithLastError(why);
  if (bytes.size() < oldSize && !(seekTo(h, bytes.size()) && SetEndOfFile(h))) {
    return failWithLastError(why);
  }
  return FlushFileBuffers(h) || failWithLastError(why);
}

// A fresh file beside target with a name no one else has, created exclusively
// (CREATE_NEW), so nothing planted under a temporary name is written through.
Handle createTemporary(const std::string& target, std::string& name, DWORD& error) {
  const unsigned long process = GetCurrentProcessId();
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".tmp-%lx-%lx-%u", process,
                  static_cast<unsigned long>(GetTickCount()), attempt);
    name = target + suffix;
    Handle h(CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr));
    if (h.valid()) return h;
    error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  return Handle();
}

}  // namespace

std::FILE* openRegularFile(const char* path, OpenFailure* why) {
  OpenFailureReport fail(why);
  if (!path || !*path) return fail(true, "no file name");
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return fail(isMissing(error), reasonOf(error));
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return fail(false, "a folder, not a file");
  Handle h(CreateFileA(path, GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr));
  if (!h.valid()) {
    const DWORD error = GetLastError();
    return fail(isMissing(error), reasonOf(error));
  }
  if (GetFileType(h.get()) != FILE_TYPE_DISK) return fail(false, "not a regular file");
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h.get()), _O_RDONLY | _O_BINARY);
  if (fd < 0) return fail(false, "cannot be opened");
  h.release();  // the descriptor owns it now
  std::FILE* file = _fdopen(fd, "rb");
  if (!file) {
    _close(fd);
    return fail(false, "cannot be opened");
  }
  return file;
}

bool replaceWholeFile(const char* path, std::string_view bytes, std::string* why) {
  if (!path || !*path) return failWith(why, "no file name");
  const std::string target = path;
  const DWORD attributes = GetFileAttributesA(path);
  const bool hadOld = attributes != INVALID_FILE_ATTRIBUTES;
  if (!hadOld && !isMissing(GetLastError())) return failWithLastError(why);
  // A read-only file is skipped, not replaced around its attribute.
  if (hadOld && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return failWith(why, "a folder, not a file");
  if (hadOld && (attributes & FILE_ATTRIBUTE_READONLY)) return failWith(why, "a read-only file");

  // Opening the old file for writing is the test of whether it may be
  // written at all (permissions, another program holding it).
  Handle old;
  if (hadOld) {
    old = Handle(CreateFileA(path, GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!old.valid()) return failWithLastError(why);
    if (GetFileType(old.get()) != FILE_TYPE_DISK) return failWith(why, "not a regular file");
  }

  std::string temp;
  DWORD error = 0;
  Handle fresh = createTemporary(target, temp, error);
  if (!fresh.valid()) {
    const bool folderClosed = error == ERROR_ACCESS_DENIED;
    if (!folderClosed || !hadOld) return failWith(why, reasonOf(error));
    return rewriteInPlace(old.get(), bytes, why) && (old.reset() || failWithLastError(why));
  }
  bool ok = writeAll(fresh.get(), bytes) && FlushFileBuffers(fresh.get());
  error = ok ? 0 : GetLastError();
  ok = fresh.reset() && ok;
  old.reset();  // an open handle would keep the rename from replacing it
  ok = ok && MoveFileExA(temp.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) {
    if (error == 0) error = GetLastError();
    DeleteFileA(temp.c_str());
    return failWith(why, reasonOf(error));
  }
  return true;
}

bool moveFile(const char* from, const char* to) {
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

FolderLock::FolderLock(const std::string& folder) {
  // Windows locks byte ranges of files, not folders: the lock is on a file of
  // its own, which every copy of the game opens and none deletes (deleting it
  // while another waits on it would let a third take a new one).
  const std::string path = (folder.empty() ? std::string(".") : folder) + "\\hiscores.lock";
  Handle h(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.valid()) return;
  OVERLAPPED whole{};
  if (LockFileEx(h.get(), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole)) {
    handle_ = static_cast<long long>(reinterpret_cast<intptr_t>(h.release()));
  }
}

FolderLock::~FolderLock() {
  if (held()) CloseHandle(reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle_)));
}

void makeParentFolders(const std::string& path) {
  // From the third character: "C:\" and "\\server" name no folder to make.
  for (std::size_t i = 2; i < path.size(); ++i) {
    if (path[i] == '/' || path[i] == '\\') CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
  }
}

void useBinaryMode(std::FILE* stream) {
  _setmode(_fileno(stream), _O_BINARY);
}
