// The parts of the file functions that need nothing of the system but
// openRegularFile.
#include "platform/file_system.h"

namespace {

unsigned long long savesMade = 0;

}  // namespace

bool readWholeFile(const char* path, std::string& bytes, OpenFailure* why) {
  bytes.clear();
  std::FILE* file = openRegularFile(path, why);
  if (!file) return false;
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

bool saveWholeFile(const char* path, std::string_view bytes) {
  ++savesMade;
  return replaceWholeFile(path, bytes);
}

unsigned long long wholeFileSaves() {
  return savesMade;
}
