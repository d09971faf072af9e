// The game's registry read on the real registry: a value of any type is read
// into a 1024-byte area as its bytes, and the read fails only when the key or
// the value cannot be opened or read (a value that does not fit the area).
// Prints each failed case; exit status 1 when any failed.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/win32/win32_api.h"

namespace {

constexpr const char* kKey = "Software\\KembrikRegistryCheck";
constexpr const char* kValue = "Setting";

struct Case {
  const char* what;
  DWORD type;
  std::string bytes;  // stored as they stand, terminator included where given
  bool readable;
  std::string text;  // what the read hands back
};

std::string withNul(std::string s) {
  s.push_back('\0');
  return s;
}

const Case kCases[] = {
    {"a short string", REG_SZ, withNul("Y"), true, "Y"},
    {"1023 characters and the terminator fill the area", REG_SZ, withNul(std::string(1023, 'N')),
     true, std::string(1023, 'N')},
    {"1024 characters and the terminator do not fit", REG_SZ, withNul(std::string(1024, 'Y')),
     false, ""},
    {"an expandable string", REG_EXPAND_SZ, withNul("N"), true, "N"},
    {"a binary value without a terminator", REG_BINARY, "N", true, "N"},
    {"a full binary area keeps 1023 characters", REG_BINARY, std::string(1024, 'Y'), true,
     std::string(1023, 'Y')},
    {"a number, read as its bytes", REG_DWORD, std::string("N\0\0\0", 4), true, "N"},
    {"an empty string", REG_SZ, withNul(""), true, ""},
};

bool store(const Case& c) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  const LONG status =
      RegSetValueExA(key, kValue, 0, c.type, reinterpret_cast<const BYTE*>(c.bytes.data()),
                     static_cast<DWORD>(c.bytes.size()));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

int failures = 0;

void check(bool ok, const std::string& what) {
  if (!ok) {
    std::printf("FAILED: %s\n", what.c_str());
    ++failures;
  }
}

// The read the shell makes, into its own 1024-byte buffer.
bool read(std::string& text) {
  char buffer[1024] = {};
  const bool ok = win32::readRegistryString(kKey, kValue, buffer, sizeof buffer);
  text = buffer;
  return ok;
}

}  // namespace

int main() {
  RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
  std::string text;
  check(!read(text), "a missing key is not read");
  for (const Case& c : kCases) {
    if (!store(c)) {
      check(false, std::string(c.what) + ": could not be stored");
      continue;
    }
    const bool ok = read(text);
    check(ok == c.readable, std::string(c.what) + (ok ? ": read" : ": not read"));
    if (ok && c.readable)
      check(text == c.text, std::string(c.what) + ": read " + std::to_string(text.size()) +
                                " characters starting '" + text.substr(0, 8) + "'");
  }
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
    RegDeleteValueA(key, kValue);
    RegCloseKey(key);
  }
  check(!read(text), "a missing value is not read");
  RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
  std::printf("%d registry checks failed\n", failures);
  return failures ? 1 : 0;
}
