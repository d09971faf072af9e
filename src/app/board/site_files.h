// The page's deploy folder, served at /: only regular files inside the
// folder, never a path that climbs out of it or through a link elsewhere.
#pragma once

#include <optional>
#include <string>

struct SiteFile {
  std::string body;
  std::string contentType;
};

class SiteFiles {
 public:
  // An empty folder serves nothing.
  explicit SiteFiles(const std::string& folder);
  bool enabled() const { return !root_.empty(); }
  // path is the request's decoded path ("/", "/index.js"); nullopt when
  // there is no such file to serve.
  std::optional<SiteFile> find(const std::string& path) const;

 private:
  std::string root_;  // canonical, without the last slash
};

// A request path that may name a file: no "..", no NUL or backslash, no
// empty or hidden segments.
bool safeSitePath(const std::string& path);
