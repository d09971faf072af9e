#include "app/board/site_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The page's files are well under this; anything larger is not served.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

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
  if (!std::filesystem::is_regular_file(file, ec) ||
      std::filesystem::file_size(file, ec) > kMaxFileBytes || ec)
    return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  SiteFile out{std::string(std::istreambuf_iterator<char>(in), {}), typeOf(file)};
  if (!in.good() && !in.eof()) return std::nullopt;
  return out;
}
