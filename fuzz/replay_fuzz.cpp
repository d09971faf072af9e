// libFuzzer entry for the recording reader: any bytes are either refused with
// one line or read into a recording whose encoding is exactly those bytes.
// Each input is also tried with its size field and checksum made right, so
// that the checks behind the checksum see arbitrary contents too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "replay/crc32.h"
#include "replay/replay_file.h"

namespace {

constexpr std::size_t kSizeAt = 10;
// Magic, version, size and checksum.
constexpr std::size_t kSmallestSealable = 18;

void check(const std::uint8_t* data, std::size_t size) {
  Recording recording;
  std::string error;
  if (!decodeRecording(data, size, recording, error)) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return;
  }
  const std::vector<std::uint8_t> again = encodeRecording(recording);
  if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
}

void putU32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check(data, size);
  if (size < kSmallestSealable) return 0;
  std::vector<std::uint8_t> sealed(data, data + size);
  putU32(sealed.data() + kSizeAt, static_cast<std::uint32_t>(size));
  putU32(sealed.data() + size - 4, crc32(0, sealed.data(), size - 4));
  check(sealed.data(), sealed.size());
  return 0;
}
