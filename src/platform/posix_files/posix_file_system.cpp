// The game's file services on a POSIX system.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/file_system.h"
#include "platform/open_failure_report.h"

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now; false when the close reports an error (a late write failure).
  bool reset() {
    const bool ok = fd_ < 0 || ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

 private:
  int fd_;
};

const char* kindOf(mode_t mode) {
  return S_ISDIR(mode) ? "a folder, not a file" : "not a regular file";
}

// Opening for reading with O_NONBLOCK does not wait for a FIFO's writer;
// once the descriptor is known to be a regular file, reads may block as usual.
bool makeBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags != -1 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != -1;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// bytes written at offset, whatever the file position.
bool writeAllAt(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    offset += n;
  }
  return true;
}

// A failed step's reason, taken from errno before anything else can change it.
bool failWith(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}
bool failWithErrno(std::string* why) {
  return failWith(why, std::strerror(errno));
}

// The folder holding path ("." for a bare name).
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A rename is on disk only once its folder is; a file system that cannot
// sync a folder has nothing more to do, so failure here is not an error.
void syncFolder(const std::string& folder) {
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

// The mode a new file gets from fopen: rw for everyone, less the umask.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The fallback for a folder that takes no new file: the new bytes written
// over the open file, as safe as the folder allows. The part past the old end
// goes first: on a disk too full for it the file is cut back to its old
// length and holds its old bytes whole. The rest then overwrites blocks the
// file already has, and a shorter file is cut to its new length last.
bool rewriteInPlace(int fd, std::string_view bytes, std::string* why) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return failWithErrno(why);
  const std::size_t oldSize = static_cast<std::size_t>(st.st_size);
  if (bytes.size() > oldSize &&
      !writeAllAt(fd, bytes.substr(oldSize), static_cast<off_t>(oldSize))) {
    const int error = errno;
    if (::ftruncate(fd, static_cast<off_t>(oldSize)) == 0) ::fsync(fd);
    errno = error;
    return failWithErrno(why);
  }
  if (!writeAllAt(fd, bytes.substr(0, oldSize), 0)) return failWithErrno(why);
  if (bytes.size() < oldSize && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    return failWithErrno(why);
  }
  return ::fsync(fd) == 0 || failWithErrno(why);
}

// The file that a save replaces: path itself, or where the link at path
// leads. Empty for a link that leads nowhere (or round in a loop).
std::string saveTarget(const char* path) {
  struct stat st;
  if (::lstat(path, &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* resolved = ::realpath(path, nullptr);
  if (!resolved) return std::string();
  std::string target = resolved;
  std::free(resolved);
  return target;
}

// Opening the old file for writing (without truncating it) is the test of
// whether it may be written at all: mode bits, ownership, ACLs and read-only
// mounts all answer here. O_NOFOLLOW: the name was resolved before, a link
// appearing now is refused; O_NONBLOCK: a FIFO is refused instead of waited
// on. -1 with errno set where it cannot be opened.
int openToRewrite(const std::string& target) {
  return ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// Whether the old file as openToRewrite left it (errno still its) lets a
// save go on: there is none, or it is a regular file that may be written,
// whose mode and owner are then in oldStat.
bool oldFileAllowsSave(const Descriptor& old, struct stat& oldStat, std::string* why) {
  if (old.get() >= 0) {
    if (::fstat(old.get(), &oldStat) != 0) return failWithErrno(why);
    if (!S_ISREG(oldStat.st_mode)) return failWith(why, "not a regular file");
    return makeBlocking(old.get()) || failWithErrno(why);
  }
  if (errno == ENXIO) return failWith(why, "not a regular file");  // a FIFO no one reads
  return errno == ENOENT || failWithErrno(why);
}

// The old file rewritten in place (rewriteInPlace) and closed, a failing
// close being a failed save.
bool rewriteInPlaceAndClose(Descriptor& old, std::string_view bytes, std::string* why) {
  return rewriteInPlace(old.get(), bytes, why) && (old.reset() || failWithErrno(why));
}

enum class Ownership { kGiven, kRefused, kUnknown };

// The new file takes the old one's owner. Where the owner cannot be given
// (another user's file in a shared folder), replacing the file would take it
// from them (kRefused: it is rewritten in place instead). kUnknown: the new
// file's own owner could not be read, errno says why.
Ownership giveOwner(int fresh, const struct stat& oldStat) {
  struct stat freshStat {};
  if (::fstat(fresh, &freshStat) != 0) return Ownership::kUnknown;
  if (freshStat.st_uid == oldStat.st_uid && freshStat.st_gid == oldStat.st_gid) {
    return Ownership::kGiven;
  }
  return ::fchown(fresh, oldStat.st_uid, oldStat.st_gid) == 0 ? Ownership::kGiven
                                                              : Ownership::kRefused;
}

// The temporary file closed and gone.
void removeTemporary(Descriptor& fresh, const std::string& temp) {
  fresh.reset();
  ::unlink(temp.c_str());
}

// A save that failed at the temporary file: it goes, and why says what
// failed first (errno as the failing call left it).
bool dropTemporary(Descriptor& fresh, const std::string& temp, std::string* why) {
  fresh.reset();
  const int error = errno;
  ::unlink(temp.c_str());
  errno = error;
  return failWithErrno(why);
}

// The bytes into the temporary file, with its mode, on disk and closed, then
// renamed over the target; the rename on disk too.
bool writeAndRename(Descriptor& fresh, const std::string& temp, const std::string& target,
                    std::string_view bytes, mode_t mode, std::string* why) {
  const bool written =
      writeAll(fresh.get(), bytes) && ::fchmod(fresh.get(), mode) == 0 && ::fsync(fresh.get()) == 0;
  if (!fresh.reset() || !written || ::rename(temp.c_str(), target.c_str()) != 0) {
    return dropTemporary(fresh, temp, why);
  }
  syncFolder(folderOf(target));
  return true;
}

}  // namespace

std::FILE* openRegularFile(const char* path, OpenFailure* why) {
  OpenFailureReport fail(why);
  if (!path || !*path) return fail(true, "no file name");
  // Looked at before opening, so that no device is ever opened; and again
  // after, in case the name was swapped in between.
  struct stat st;
  if (::stat(path, &st) != 0) return fail(errno == ENOENT, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return fail(false, kindOf(st.st_mode));
  Descriptor fd(::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return fail(errno == ENOENT, std::strerror(errno));
  if (::fstat(fd.get(), &st) != 0) return fail(false, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return fail(false, kindOf(st.st_mode));
  if (!makeBlocking(fd.get())) return fail(false, std::strerror(errno));
  std::FILE* file = ::fdopen(fd.get(), "rb");
  if (!file) return fail(false, std::strerror(errno));
  fd.release();
  return file;
}

bool replaceWholeFile(const char* path, std::string_view bytes, std::string* why) {
  if (!path || !*path) return failWith(why, "no file name");
  const std::string target = saveTarget(path);
  if (target.empty()) return failWith(why, "a link that leads nowhere");

  Descriptor old(openToRewrite(target));
  struct stat oldStat {};
  if (!oldFileAllowsSave(old, oldStat, why)) return false;
  const bool hadOld = old.get() >= 0;

  // mkstemp creates a name no one else has, exclusively (O_EXCL), so a link
  // planted under a temporary name is never written through.
  std::string temp = target + ".tmp-XXXXXX";
  Descriptor fresh(::mkstemp(temp.data()));
  if (fresh.get() < 0) {
    const bool folderClosed = errno == EACCES || errno == EPERM;
    if (!folderClosed || !hadOld) return failWithErrno(why);
    return rewriteInPlaceAndClose(old, bytes, why);
  }
  if (hadOld) {
    const Ownership owner = giveOwner(fresh.get(), oldStat);
    if (owner == Ownership::kRefused) {
      removeTemporary(fresh, temp);
      return rewriteInPlaceAndClose(old, bytes, why);
    }
    old.reset();
    if (owner == Ownership::kUnknown) return dropTemporary(fresh, temp, why);
  }
  const mode_t mode = hadOld ? oldStat.st_mode & 07777 : newFileMode();
  return writeAndRename(fresh, temp, target, bytes, mode, why);
}

bool moveFile(const char* from, const char* to) {
  if (::rename(from, to) != 0) return false;
  syncFolder(folderOf(to));
  return true;
}

FolderLock::FolderLock(const std::string& folder) {
  // A lock on the folder itself: it needs no file of its own, so it works in
  // a folder that takes no new file, and goes with the folder's lifetime.
  Descriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return;
  int result = 0;
  while ((result = ::flock(dir.get(), LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (result == 0) handle_ = dir.release();
}

FolderLock::~FolderLock() {
  if (held()) ::close(static_cast<int>(handle_));  // closing lets go of the lock
}

void makeParentFolders(const std::string& path) {
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0700);
  }
}

void useBinaryMode(std::FILE*) {}
