#include "app/board/site_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/board/body_tag.h"

namespace {

// The page's files are well under this; anything larger is not served.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
// The files kept in memory at most, together: the page several times over.
// Past it (files of many deploys) the cache starts again.
constexpr std::uintmax_t kMaxKeptBytes = 64u << 20;

constexpr struct {
  const char* extension;
  const char* type;
} kTypes[] = {{".html", "text/html; charset=utf-8"},
              {".js", "text/javascript"},
              {".wasm", "application/wasm"},
              {".css", "text/css"},
              {".json", "application/json"},
              {".png", "image/png"},
              {".ico", "image/x-icon"},
              {".svg", "image/svg+xml"},
              {".txt", "text/plain; charset=utf-8"}};

std::string typeOf(const std::filesystem::path& file) {
  const std::string ext = file.extension().string();
  for (const auto& t : kTypes)
    if (ext == t.extension) return t.type;
  return "application/octet-stream";
}

}  // namespace

bool safeSitePath(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  std::size_t start = 1;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string segment = path.substr(start, end - start);
    // The last segment may be empty: "/" and "/folder/" mean its index.
    if (segment.empty() && end != path.size()) return false;
    if (!segment.empty() && segment[0] == '.') return false;
    for (char c : segment)
      if (c == '\0' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    start = end + 1;
  }
  return true;
}

SiteFiles::SiteFiles(const std::string& folder) {
  if (folder.empty()) return;
  root_ = std::filesystem::canonical(folder).string();
}

std::optional<SiteFile> SiteFiles::find(const std::string& path) const {
  if (!enabled() || !safeSitePath(path)) return std::nullopt;
  std::string relative = path.substr(1);
  if (relative.empty() || relative.back() == '/') relative += "index.html";
  std::error_code ec;
  const auto file = std::filesystem::canonical(std::filesystem::path(root_) / relative, ec);
  // Links may live in the folder but must lead to files inside it.
  const std::string full = file.string();
  if (ec || full.compare(0, root_.size() + 1, root_ + "/") != 0) return std::nullopt;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxFileBytes) return std::nullopt;
  const auto modified = std::filesystem::last_write_time(file, ec);
  if (ec) return std::nullopt;
  {
    std::lock_guard lock(mutex_);
    const auto found = kept_.find(full);
    if (found != kept_.end() && found->second.size == size && found->second.modified == modified)
      return found->second.file;
  }
  std::ifstream in(file, std::ios::binary);
  SiteFile out{std::string(std::istreambuf_iterator<char>(in), {}), typeOf(file), ""};
  if (!in.good() && !in.eof()) return std::nullopt;
  out.etag = bodyTag(out.body);
  // Kept as it was when its size and time were taken: were it written
  // since, its time differs at the next request and it is read again.
  std::lock_guard lock(mutex_);
  if (const auto old = kept_.find(full); old != kept_.end()) {
    keptBytes_ -= old->second.file.body.size();
    kept_.erase(old);
  }
  if (keptBytes_ + out.body.size() > kMaxKeptBytes) {
    kept_.clear();
    keptBytes_ = 0;
  }
  keptBytes_ += out.body.size();
  kept_[full] = Kept{out, size, modified};
  return out;
}
