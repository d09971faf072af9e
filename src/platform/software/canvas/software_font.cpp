// Fonts for the software backend: fontconfig finds a face file for the
// requested family, FreeType renders its glyphs antialiased.
//
// Sizing follows the way a positive font height is honoured on the desktop
// the game was made for: the height is the cell height, the face's Windows
// ascent plus descent (OS/2 usWinAscent + usWinDescent, else the hhea
// ascender and descender) scaled to that many pixels, with the baseline at
// the scaled ascent from the top of the cell.
#include "platform/software/canvas/software_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "platform/software/canvas/rendered_font.h"

namespace {

// One FreeType library for every font alive; it goes when the last font does.
std::shared_ptr<FT_LibraryRec_> sharedLibrary() {
  static std::weak_ptr<FT_LibraryRec_> current;
  if (auto lib = current.lock()) return lib;
  FT_Library raw = nullptr;
  if (FT_Init_FreeType(&raw) != 0) return nullptr;
  std::shared_ptr<FT_LibraryRec_> lib(raw, [](FT_Library l) { FT_Done_FreeType(l); });
  current = lib;
  return lib;
}

// Families that stand in for the ones the game asks for, when those are not
// installed: metric-compatible where one exists, else the closest sans.
const char* standIn(const std::string& family) {
  static const std::pair<const char*, const char*> table[] = {
      {"arial", "Liberation Sans"},
      {"verdana", "DejaVu Sans"},
  };
  std::string lower;
  for (char c : family) lower += static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
  for (const auto& [name, replacement] : table) {
    if (lower == name) return replacement;
  }
  return nullptr;
}

struct FaceFile {
  std::string path;
  int index = 0;
};

// The file of the best installed match for `family` (regular weight, upright,
// an outline font), or an empty path when fontconfig finds nothing at all.
FaceFile findFaceFile(const std::string& family) {
  static std::map<std::string, FaceFile> cache;
  if (auto it = cache.find(family); it != cache.end()) return it->second;

  FaceFile found;
  FcPattern* pattern = FcPatternCreate();
  if (pattern) {
    const auto addFamily = [&](const char* name) {
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
    };
    if (!family.empty()) addFamily(family.c_str());
    if (const char* other = standIn(family)) addFamily(other);
    addFamily("sans-serif");
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        found.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  cache[family] = found;
  return found;
}

void warnNoFaceOnce(const std::string& family) {
  static bool warned = false;
  if (warned) return;
  warned = true;
  std::fprintf(stderr, "kembrik: no usable font face for \"%s\"; text will not be drawn\n",
               family.c_str());
}

// The glyphs of one FreeType face, sized to its font's cell height.
class FreeTypeGlyphs : public GlyphSource {
 public:
  FreeTypeGlyphs(std::shared_ptr<FT_LibraryRec_> library, FT_Face face)
      : library_(std::move(library)), face_(face) {}
  ~FreeTypeGlyphs() override { FT_Done_Face(face_); }
  FreeTypeGlyphs(const FreeTypeGlyphs&) = delete;
  FreeTypeGlyphs& operator=(const FreeTypeGlyphs&) = delete;

  // The face's glyph for the character, its "missing" glyph for the 1252 gaps.
  GlyphCoverage render(unsigned char byte) const override {
    GlyphCoverage g;
    const FT_UInt index = FT_Get_Char_Index(face_, unicodeOfCp1252(byte));
    if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) !=
        0) {
      return g;
    }
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !bitmap.buffer) return g;
    g.width = static_cast<int>(bitmap.width);
    g.height = static_cast<int>(bitmap.rows);
    g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
    const int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
    for (int y = 0; y < g.height; ++y) {
      const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
      for (int x = 0; x < g.width; ++x) {
        g.coverage[static_cast<std::size_t>(y) * g.width + x] =
            static_cast<std::uint8_t>(levels == 255 ? row[x] : row[x] * 255 / levels);
      }
    }
    return g;
  }

 private:
  std::shared_ptr<FT_LibraryRec_> library_;  // kept alive while the face is
  FT_Face face_;
};

// Face `index` of the font file at `path`, sized to `cellHeight`; on failure a
// font with no face that keeps the cell height it was asked for.
std::unique_ptr<RenderedFont> loadFreeTypeFont(const std::string& path, int index, int cellHeight) {
  auto faceless = std::make_unique<RenderedFont>(cellHeight);
  if (path.empty() || cellHeight <= 0) return faceless;
  auto library = sharedLibrary();
  if (!library) return faceless;
  FT_Face f = nullptr;
  if (FT_New_Face(library.get(), path.c_str(), index, &f) != 0) return faceless;
  auto glyphs = std::make_unique<FreeTypeGlyphs>(std::move(library), f);
  if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0) return faceless;

  double up = 0, down = 0;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    up = os2->usWinAscent;
    down = os2->usWinDescent;
  } else {
    up = f->ascender;
    down = -f->descender;
  }
  if (up + down <= 0) {
    up = f->units_per_EM * 0.8;
    down = f->units_per_EM * 0.2;
  }
  const double pixelsPerUnit = cellHeight / (up + down);
  const double ppem = pixelsPerUnit * f->units_per_EM;
  if (FT_Set_Char_Size(f, 0, static_cast<FT_F26Dot6>(std::lround(ppem * 64.0)), 72, 72) != 0) {
    return faceless;
  }
  FontMetrics metrics;
  metrics.ascent = static_cast<int>(std::lround(up * pixelsPerUnit));
  metrics.underlineOffset =
      std::max(1, static_cast<int>(std::lround(-f->underline_position * pixelsPerUnit)));
  metrics.underlineThickness =
      std::max(1, static_cast<int>(std::lround(f->underline_thickness * pixelsPerUnit)));
  return std::make_unique<RenderedFont>(cellHeight, metrics, std::move(glyphs));
}

}  // namespace

std::unique_ptr<Font> createFreeTypeFont(const char* face, int height) {
  const std::string family = face ? face : "";
  const FaceFile file = findFaceFile(family);
  auto font = loadFreeTypeFont(file.path, file.index, height);
  if (!font->hasFace() && height > 0) warnNoFaceOnce(family);
  return font;
}
