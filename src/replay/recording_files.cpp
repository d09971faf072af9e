/*
 * Moves recordings between disk and memory. Reading goes through readRecordingBytes, which checks
 * the size before allocating, and then through decodeRecording; saving encodes first and hands the
 * finished bytes to saveWholeFile. Errors start with the path, so callers can show them as they
 * are.
 */
#include "replay/recording_files.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace {

// Closes the file on every return path; made only after the open succeeded, since fclose needs a
// real stream.
struct ClosesFile {
  std::FILE* file;
  ~ClosesFile() { std::fclose(file); }
};

}  // namespace

bool readRecordingBytes(const std::string& path, std::vector<std::uint8_t>& bytes,
                        std::string& error) {
  OpenFailure why;
  std::FILE* file = openRegularFile(path.c_str(), &why);
  if (!file) {
    error = path + (why.missing ? " does not exist" : " cannot be read: " + why.reason);
    return false;
  }
  ClosesFile closes{file};
  // The size first, so that a larger file than any recording is refused
  // without reading it.
  const long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
  if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
    error = path + " cannot be read";
    return false;
  }
  // The cast is sound because negative sizes have already returned.
  if (static_cast<unsigned long>(size) > kMaxRecordingBytes) {
    error = path + " " + tooLargeReason(static_cast<unsigned long long>(size));
    return false;
  }
  bytes.resize(static_cast<std::size_t>(size));
  // A file that shrank since it was measured gives a short read and is refused.
  if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    error = path + " cannot be read";
    return false;
  }
  return true;
}

bool readRecordingFile(const std::string& path, Recording& out, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!readRecordingBytes(path, bytes, error)) return false;
  if (decodeRecording(bytes.data(), bytes.size(), out, error)) return true;
  // The decoder's reason is only a predicate, such as "is empty", so the path goes before it as
  // the subject.
  error = path + " " + error;
  return false;
}

bool saveRecordingFile(const std::string& path, const Recording& recording) {
  const std::vector<std::uint8_t> bytes = encodeRecording(recording);
  return saveWholeFile(path.c_str(),
                       std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
