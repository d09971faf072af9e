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
    default:
      return "cannot be opened";
  }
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

// The fallback for a folder that takes no new file: the same bytes written
// over the open file, which is as safe as the folder allows.
bool rewriteInPlace(HANDLE h, std::string_view bytes) {
  if (SetFilePointer(h, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
  return SetEndOfFile(h) && writeAll(h, bytes) && FlushFileBuffers(h);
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

bool replaceWholeFile(const char* path, std::string_view bytes) {
  if (!path || !*path) return false;
  const std::string target = path;
  const DWORD attributes = GetFileAttributesA(path);
  const bool hadOld = attributes != INVALID_FILE_ATTRIBUTES;
  if (!hadOld && !isMissing(GetLastError())) return false;
  // A read-only file is skipped, not replaced around its attribute.
  if (hadOld && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) return false;

  // Opening the old file for writing is the test of whether it may be
  // written at all (permissions, another program holding it).
  Handle old;
  if (hadOld) {
    old = Handle(CreateFileA(path, GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!old.valid() || GetFileType(old.get()) != FILE_TYPE_DISK) return false;
  }

  std::string temp;
  DWORD error = 0;
  Handle fresh = createTemporary(target, temp, error);
  if (!fresh.valid()) {
    const bool folderClosed = error == ERROR_ACCESS_DENIED;
    return folderClosed && hadOld && rewriteInPlace(old.get(), bytes) && old.reset();
  }
  bool ok = writeAll(fresh.get(), bytes) && FlushFileBuffers(fresh.get());
  ok = fresh.reset() && ok;
  old.reset();  // an open handle would keep the rename from replacing it
  ok = ok && MoveFileExA(temp.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) {
    DeleteFileA(temp.c_str());
    return false;
  }
  return true;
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
