#include "app/web/browser_storage.h"

#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/file_system.h"

namespace {

// Local storage holds strings: the bytes go through base64. A value that is
// not base64, or no storage at all (a private window), reads as no file.
EM_JS(char*, jsLoad, (const char* key, int* size), {
  try {
    const text = localStorage.getItem("kembrik" + UTF8ToString(key));
    if (text == null) return 0;
    const bytes = atob(text);
    const out = _malloc(bytes.length + 1);
    for (let i = 0; i < bytes.length; ++i) HEAPU8[out + i] = bytes.charCodeAt(i);
    setValue(size, bytes.length, "i32");
    return out;
  } catch (e) {
    return 0;
  }
});
EM_JS(void, jsStore, (const char* key, const char* bytes, int size), {
  let text = "";
  for (let i = 0; i < size; ++i) text += String.fromCharCode(HEAPU8[bytes + i]);
  try {
    localStorage.setItem("kembrik" + UTF8ToString(key), btoa(text));
    // The page's other parts (the board's offer to submit a game) hear of it.
    dispatchEvent(new CustomEvent("kembrik-kept", {detail : UTF8ToString(key)}));
  } catch (e) {
    console.warn("kembrik: cannot keep " + UTF8ToString(key) + ": " + e);
  }
});

EM_JS(void, jsForget, (const char* key), {
  try {
    localStorage.removeItem("kembrik" + UTF8ToString(key));
  } catch (e) {
  }
});

bool readWhole(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  bytes = s.str();
  return true;
}

}  // namespace

BrowserStorage::BrowserStorage(std::vector<std::string> paths) {
  for (std::string& p : paths) files_.push_back(Kept{std::move(p), {}, false});
}

void BrowserStorage::restore() {
  for (Kept& f : files_) {
    int size = 0;
    char* data = jsLoad(f.path.c_str(), &size);
    if (!data) continue;
    f.bytes.assign(data, static_cast<std::size_t>(size));
    std::free(data);
    std::ofstream out(f.path, std::ios::binary | std::ios::trunc);
    out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
    f.present = static_cast<bool>(out);
  }
}

void BrowserStorage::sync() {
  // Reading a file through the virtual file system costs the page more than
  // a frame, and sync runs every tick: the files are read again only after
  // the game has saved something.
  const unsigned long long saves = wholeFileSaves();
  if (synced_ && saves == savesSynced_) return;
  synced_ = true;
  savesSynced_ = saves;
  for (Kept& f : files_) {
    std::string now;
    if (!readWhole(f.path, now)) {
      // Gone (a recording whose row fell off the table): gone after a
      // reload too.
      if (f.present) jsForget(f.path.c_str());
      f.present = false;
      f.bytes.clear();
      continue;
    }
    if (f.present && now == f.bytes) continue;
    jsStore(f.path.c_str(), now.data(), static_cast<int>(now.size()));
    f.bytes = std::move(now);
    f.present = true;
  }
}
