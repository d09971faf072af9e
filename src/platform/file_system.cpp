// The parts of the file functions that need nothing of the system but
// openRegularFile.
#include "platform/file_system.h"

namespace {

unsigned long long savesMade = 0;

std::string tooLarge(unsigned long long size, std::size_t limit) {
  return std::to_string(size) + " bytes, more than the " + std::to_string(limit) + " it may hold";
}

}  // namespace

bool readWholeFile(const char* path, std::string& bytes, OpenFailure* why, std::size_t limit) {
  bytes.clear();
  std::FILE* file = openRegularFile(path, why);
  if (!file) return false;
  // The size the file gives up front words the refusal of a large file
  // before any of it is read; the read itself holds to the limit too, for a
  // file that grows meanwhile or says it is empty (as /proc's do).
  if (limit != static_cast<std::size_t>(-1)) {
    const long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    if (size < 0 || static_cast<unsigned long>(size) > limit ||
        std::fseek(file, 0, SEEK_SET) != 0) {
      std::fclose(file);
      if (why) {
        *why = OpenFailure{false, size < 0 ? "read error" : tooLarge(size, limit)};
      }
      return false;
    }
  }
  char chunk[4096];
  std::size_t got = 0;
  while (bytes.size() <= limit && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    bytes.append(chunk, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed || bytes.size() > limit) {
    if (why) *why = OpenFailure{false, failed ? "read error" : tooLarge(bytes.size(), limit)};
    bytes.clear();
    return false;
  }
  return true;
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
