#include "replay/build_name.h"

namespace {

constexpr const char* kSystem =
#if defined(__EMSCRIPTEN__)
    "web";
#elif defined(_WIN32)
    "windows";
#elif defined(__linux__)
    "linux";
#elif defined(__APPLE__)
    "macos";
#else
    "unknown-system";
#endif

constexpr const char* kProcessor =
#if defined(__x86_64__) || defined(_M_X64)
    "x86_64";
#elif defined(__i386__) || defined(_M_IX86)
    "i686";
#elif defined(__aarch64__) || defined(_M_ARM64)
    "aarch64";
#elif defined(__wasm32__)
    "wasm32";
#else
    "unknown-processor";
#endif

constexpr const char* kCLibrary =
#if defined(__EMSCRIPTEN__)
    "emscripten";
#elif defined(__MINGW32__)
    "mingw";
#elif defined(_MSC_VER)
    "msvc";
#elif defined(__GLIBC__)
    "glibc";
#else
    "libc";
#endif

}  // namespace

std::string buildName() {
  return "kembrik rules " + std::to_string(kRulesRevision) + " " + kSystem + "-" + kProcessor +
         "-" + kCLibrary;
}
