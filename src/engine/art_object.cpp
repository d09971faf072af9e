#include "engine/art_object.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "engine/dirty_grid.h"
#include "engine/text_utils.h"
#include "platform/game_folders.h"

namespace {

// The game goes on without a picture that does not load; one line on stderr
// tells the player which file and why. A failed list is tried again once its
// files change, so each name is told once.
void reportOnce(const char* name, const std::string& reason) {
  static std::set<std::string> told;
  if (gameFolders().reportArt && told.insert(name).second)
    std::fprintf(stderr, "kembrik: %s\n", reason.c_str());
}

// What a failed file looked like: enough to see that it was replaced,
// written to or appeared, without reading it.
void describe(const ArtFile& file, std::string& out) {
  namespace fs = std::filesystem;
  out += file.path;
  std::error_code error;
  const fs::file_status status = fs::status(file.path, error);
  out += ' ' + std::to_string(static_cast<int>(status.type()));
  if (fs::is_regular_file(status)) {
    out += ' ' + std::to_string(fs::file_size(file.path, error));
    // The clock's count may be wider than any to_string takes (the page's
    // library counts in 128 bits); a file's time fits in 64.
    const auto written = fs::last_write_time(file.path, error).time_since_epoch().count();
    out += ' ' + std::to_string(static_cast<long long>(written));
  }
  out += '\n';
}

}  // namespace

ArtObject::ArtObject(std::uint32_t key_, std::vector<DibImage> frames_, const char* fileList_)
    : NamedObject(0, "ArtObject"),
      key(key_),
      frames(std::move(frames_)),
      frameCount(static_cast<int>(frames.size())),
      fileList{} {
  if (fileList_) copyBounded(fileList_, kFileListSize, fileList, kFileListSize);
}

void ArtObject::drawAt(Canvas& canvas, int x, int y, int frame, int mirrored) {
  if (frame < 0 || frame >= frameCount) return;
  DibImage& image = frames[static_cast<std::size_t>(frame)];
  const HalfOpenRect dest{x, y, x + image.width(), y + image.height()};
  canvas.setClipRect(dirtyGrid.clipRect);
  image.drawTransparent(canvas, &dest, mirrored ? 1 : 0);
  canvas.resetClip();
}

void ArtObject::drawDirty(Canvas& canvas, int x, int y, int frame) {
  if (frame < 0 || frame >= frameCount) return;
  DibImage& image = frames[static_cast<std::size_t>(frame)];
  const HalfOpenRect dest{x, y, x + image.width(), y + image.height()};
  for (const HalfOpenRect& r : dirtyGrid.restoreRects(&dest)) {
    canvas.setClipRect(r);
    if (image.opaque()) {
      image.draw(canvas, &dest, nullptr);  // the same pixels as the black-keyed copy
    } else {
      image.drawTransparent(canvas, &dest, 0);
    }
    canvas.resetClip();
  }
}

ArtObject* DirtyGrid::getArt(const char* fileList) {
  if (!fileList) return nullptr;
  const std::uint32_t key = artKey(fileList);
  for (NamedObject* o = artCache->first(); o; o = artCache->next()) {
    ArtObject* art = static_cast<ArtObject*>(o);
    if (art->key == key) return art;
  }
  // Split a bounded copy of the list: names past its first 1023 characters
  // are not read.
  constexpr int kListCopySize = 1024;
  char names[kListCopySize];
  copyBounded(fileList, kListCopySize, names, kListCopySize);
  std::vector<const char*> listed;
  std::vector<ArtFile> files;
  std::string looks;
  int pos = 0;
  while (static_cast<int>(files.size()) < ArtObject::kMaxFrames) {
    const int start = nextToken(names, pos);
    if (start == pos) break;
    int end = start;
    while (end < pos && !isBlank(names[end])) ++end;
    names[end] = '\0';  // the blank after the name, or its terminator
    listed.push_back(names + start);
    files.push_back(findArt(names + start));
    describe(files.back(), looks);
  }
  const auto failed = failedArt_.find(key);
  if (failed != failedArt_.end() && failed->second == looks) return nullptr;

  std::vector<DibImage> frames;
  for (std::size_t i = 0; i < files.size(); ++i) {
    DibImage image;
    if (image.load(files[i].path.c_str())) {
      frames.push_back(std::move(image));
    } else {
      reportOnce(listed[i], files[i].found ? image.lastError() : missingArtMessage(listed[i]));
    }
  }
  if (frames.empty()) {
    failedArt_[key] = std::move(looks);
    return nullptr;
  }
  failedArt_.erase(key);
  ArtObject* art = new ArtObject(key, std::move(frames), fileList);
  artCache->append(art);
  return art;
}
