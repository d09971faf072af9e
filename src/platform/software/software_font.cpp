// Fonts for the software backend: fontconfig finds a face file for the
// requested family, FreeType renders its glyphs antialiased.
//
// Sizing follows the way a positive font height is honoured on the desktop
// the game was made for: the height is the cell height, the face's Windows
// ascent plus descent (OS/2 usWinAscent + usWinDescent, else the hhea
// ascender and descender) scaled to that many pixels, with the baseline at
// the scaled ascent from the top of the cell.
#include "platform/software/software_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "platform/software/pixel_blend.h"
#include "platform/software/rendered_font.h"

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

constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

}  // namespace

char32_t unicodeOfCp1252(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kCp1252High[byte - 0x80];
  return byte;
}

struct RenderedFont::Face {
  std::shared_ptr<FT_LibraryRec_> library;
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

RenderedFont::RenderedFont(const std::string& path, int index, int cellHeight)
    : cellHeight_(cellHeight > 0 ? cellHeight : 0) {
  ascent_ = cellHeight_ * 4 / 5;
  if (path.empty() || cellHeight_ <= 0) return;
  auto face = std::make_unique<Face>();
  face->library = sharedLibrary();
  if (!face->library) return;
  if (FT_New_Face(face->library.get(), path.c_str(), index, &face->face) != 0) {
    face->face = nullptr;
    return;
  }
  FT_Face f = face->face;
  if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0) return;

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
  const double pixelsPerUnit = cellHeight_ / (up + down);
  const double ppem = pixelsPerUnit * f->units_per_EM;
  if (FT_Set_Char_Size(f, 0, static_cast<FT_F26Dot6>(std::lround(ppem * 64.0)), 72, 72) != 0) {
    return;
  }
  ascent_ = static_cast<int>(std::lround(up * pixelsPerUnit));
  underlineOffset_ =
      std::max(1, static_cast<int>(std::lround(-f->underline_position * pixelsPerUnit)));
  underlineThickness_ =
      std::max(1, static_cast<int>(std::lround(f->underline_thickness * pixelsPerUnit)));
  face_ = std::move(face);
}

RenderedFont::~RenderedFont() = default;

const RenderedGlyph& RenderedFont::glyph(unsigned char byte) const {
  RenderedGlyph& g = glyphs_[byte];
  if (rendered_[byte]) return g;
  rendered_[byte] = true;
  // Control characters take no room; everything else is the face's glyph for
  // the character (its "missing" glyph for the 1252 gaps).
  if (!face_ || byte < 0x20 || byte == 0x7F) return g;
  FT_Face f = face_->face;
  const FT_UInt index = FT_Get_Char_Index(f, unicodeOfCp1252(byte));
  if (FT_Load_Glyph(f, index, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) {
    return g;
  }
  const FT_GlyphSlot slot = f->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !bitmap.buffer) return g;
  g.width = static_cast<int>(bitmap.width);
  g.height = static_cast<int>(bitmap.rows);
  g.weights.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
  const int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
  for (int y = 0; y < g.height; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < g.width; ++x) {
      const auto coverage =
          static_cast<std::uint8_t>(levels == 255 ? row[x] : row[x] * 255 / levels);
      g.weights[static_cast<std::size_t>(y) * g.width + x] = pixel_blend::laneWeights(coverage);
    }
  }
  return g;
}

std::unique_ptr<Font> createSoftwareFont(const char* face, int height) {
  const std::string family = face ? face : "";
  const FaceFile file = findFaceFile(family);
  auto font = std::make_unique<RenderedFont>(file.path, file.index, height);
  if (!font->hasFace() && height > 0) warnNoFaceOnce(family);
  return font;
}
