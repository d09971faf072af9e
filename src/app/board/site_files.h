// The page's deploy folder, served at /: only regular files inside the
// folder, never a path that climbs out of it or through a link elsewhere.
//
// Every visit asks for the same few files, the game's module over a
// megabyte of them: each is read and tagged once and kept, and read again
// when its size or modification time changes (a redeployed page is served
// new at once).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

struct SiteFile {
  std::string body;
  std::string contentType;
  std::string etag;  // the body's tag
};

class SiteFiles {
 public:
  // An empty folder serves nothing.
  explicit SiteFiles(const std::string& folder);
  bool enabled() const { return !root_.empty(); }
  // path is the request's decoded path ("/", "/index.js"); nullopt when
  // there is no such file to serve. May be called from any thread.
  std::optional<SiteFile> find(const std::string& path) const;

 private:
  struct Kept {
    SiteFile file;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
  };

  std::string root_;  // canonical, without the last slash
  mutable std::mutex mutex_;
  // By canonical path: only files inside the folder, at most kMaxKeptBytes of them.
  mutable std::map<std::string, Kept> kept_;
  mutable std::uintmax_t keptBytes_ = 0;
};

// A request path that may name a file: no "..", no NUL or backslash, no
// empty or hidden segments.
bool safeSitePath(const std::string& path);
