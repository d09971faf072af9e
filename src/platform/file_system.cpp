// The parts of the file functions that need nothing of the system but
// openRegularFile.
#include "platform/file_system.h"

namespace {

unsigned long long savesMade = 0;

}  // namespace

bool readWholeFile(const char* path, std::string& bytes, OpenFailure* why, std::size_t limit) {
  bytes.clear();
  std::FILE* file = openRegularFile(path, why);
  if (!file) return false;
  if (limit != static_cast<std::size_t>(-1)) {
    const long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    if (size < 0 || static_cast<unsigned long>(size) > limit ||
        std::fseek(file, 0, SEEK_SET) != 0) {
      std::fclose(file);
      if (why) {
        *why = OpenFailure{false, size < 0 ? "read error"
                                           : std::to_string(size) + " bytes, more than the " +
                                                 std::to_string(limit) + " it may hold"};
      }
      return false;
    }
  }
  char chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    bytes.clear();
    if (why) *why = OpenFailure{false, "read error"};
  }
  return !failed;
}

bool saveWholeFile(const char* path, std::string_view bytes, std::string* why) {
  ++savesMade;
  std::string scratch;
  std::string& reason = why ? *why : scratch;
  reason.clear();
  if (replaceWholeFile(path, bytes, &reason)) return true;
  if (reason.empty()) reason = "cannot be written";
  return false;
}

unsigned long long wholeFileSaves() {
  return savesMade;
}
