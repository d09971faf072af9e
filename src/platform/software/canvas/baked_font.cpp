// Fonts drawn from the glyph tables baked into the build, for the builds that
// have no FreeType (the Windows and browser ones): the same coverage, metrics
// and advances the FreeType fonts give on the machine that made the tables.
#include <cstdio>
#include <span>
#include <string>

#include "platform/software/canvas/baked_glyph_tables.h"
#include "platform/software/canvas/coverage_runs.h"
#include "platform/software/canvas/rendered_font.h"
#include "platform/software/canvas/software_font.h"

namespace {

// Keeps a reference and a span rather than copies, so the face and the coverage bytes must outlive
// every font built on them.
class BakedGlyphs : public GlyphSource {
 public:
  BakedGlyphs(const BakedFace& face, std::span<const std::uint8_t> coverage)
      : face_(face), coverage_(coverage) {}

  GlyphCoverage render(unsigned char byte) const override {
    const BakedGlyph& b = face_.glyphs[byte];
    GlyphCoverage g;
    g.left = b.left;
    g.top = b.top;
    g.advance = b.advance;
    // The placement and advance are already set, so a glyph without pixels still moves the pen.
    // The offset is checked here because subspan past the end is undefined.
    if (b.width == 0 || b.height == 0 || b.offset >= coverage_.size()) return g;
    g.coverage.resize(std::size_t{b.width} * b.height);
    if (!coverage_runs::unpack(coverage_.subspan(b.offset), g.coverage)) {
      g.coverage.clear();
      return g;
    }
    // The size is set only once unpacking has succeeded, so width * height always equals
    // coverage.size(), which RenderedFont::glyph requires before it takes a bitmap.
    g.width = b.width;
    g.height = b.height;
    return g;
  }

 private:
  const BakedFace& face_;
  std::span<const std::uint8_t> coverage_;
};

// Folds ASCII letters only, so the result does not depend on the locale.
bool sameFamily(const char* a, const char* b) {
  const auto lower = [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  };
  for (; *a && *b; ++a, ++b) {
    if (lower(*a) != lower(*b)) return false;
  }
  // Equal only if both names ended together: "Ab" against "Abc" stops at the terminator and 'c',
  // giving false.
  return *a == *b;
}

const BakedFace* findBakedFace(const char* family, int height) {
  const std::span<const BakedFace> faces(kBakedGlyphs.faces, kBakedGlyphs.faceCount);
  for (const BakedFace& face : faces) {
    if (face.cellHeight == height && sameFamily(face.family, family)) return &face;
  }
  return nullptr;
}

// One warning for the whole process: after the first missing face, others stay silent.
void warnNotBakedOnce(const char* family, int height) {
  static bool warned = false;
  if (warned) return;
  warned = true;
  std::fprintf(stderr,
               "kembrik: no glyphs were baked for \"%s\" at height %d; text in it will not be "
               "drawn\n",
               family, height);
}

}  // namespace

// Never returns null. A null face counts as an empty name, and without a match the font has no
// source but keeps its height; a height of 0 or less skips both lookup and warning.
std::unique_ptr<Font> createBakedFont(const char* face, int height) {
  const char* family = face ? face : "";
  const BakedFace* baked = height > 0 ? findBakedFace(family, height) : nullptr;
  if (!baked) {
    if (height > 0) warnNotBakedOnce(family, height);
    return std::make_unique<RenderedFont>(height);
  }
  return std::make_unique<RenderedFont>(
      height, baked->metrics,
      std::make_unique<BakedGlyphs>(
          *baked, std::span<const std::uint8_t>(kBakedGlyphs.coverage, kBakedGlyphs.coverageSize)));
}
