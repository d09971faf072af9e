// Renders every glyph of the fonts text is drawn in, with the software
// backend's FreeType fonts, and writes them as OUTPUT.cpp in the layout of
// platform/software/canvas/baked_glyph_tables.h: the Windows and browser builds have
// no FreeType, and draw their text from these tables with the same pixels.
// Usage: kembrik_gen_glyphs OUTPUT.cpp
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gen_file.h"
#include "platform/software/canvas/coverage_runs.h"
#include "platform/software/canvas/rendered_font.h"
#include "platform/software/canvas/software_font.h"

namespace {

struct FontRequest {
  const char* family;
  int height;
};

// The game's three fonts, which the shell makes at start-up, and the font of
// the desktop window's menu bar and About box.
constexpr FontRequest kFonts[] = {{"Arial", 16}, {"Verdana", 10}, {"Verdana", 30}, {"Arial", 15}};

bool fits(int value, long long lowest, long long highest) {
  return value >= lowest && value <= highest;
}

// Every glyph's packed coverage, one after another; a bitmap met twice (the
// "missing" glyph of each 1252 gap) is kept once.
class CoveragePool {
 public:
  std::uint32_t add(const std::vector<std::uint8_t>& coverage) {
    const std::vector<std::uint8_t> packed = coverage_runs::pack(coverage);
    if (auto it = seen_.find(packed); it != seen_.end()) return it->second;
    const auto offset = static_cast<std::uint32_t>(bytes_.size());
    bytes_.insert(bytes_.end(), packed.begin(), packed.end());
    seen_.emplace(packed, offset);
    return offset;
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::map<std::vector<std::uint8_t>, std::uint32_t> seen_;
};

// The items of an array's initialiser, separated by commas and broken into
// lines of about 100 columns; close() ends the array.
class ListWriter {
 public:
  explicit ListWriter(std::string& out) : out_(out) {}
  void add(const std::string& item) {
    if (column_ + item.size() + 2 > 100) {
      out_ += "\n";
      column_ = 0;
    }
    if (column_ == 0) {
      out_ += "   ";
      column_ = 3;
    }
    out_ += " " + item + ",";
    column_ += item.size() + 2;
  }
  void close() { out_ += "\n};\n\n"; }

 private:
  std::string& out_;
  std::size_t column_ = 0;
};

// The table of one font's 256 glyphs, or an empty string (with the reason on
// stderr) when a glyph does not fit the table.
std::string glyphTable(const RenderedFont& font, const FontRequest& request,
                       const std::string& name, CoveragePool& pool) {
  std::string src = "// " + std::string(request.family) + ", cell height " +
                    std::to_string(request.height) + ": {left, top, width, height, advance, " +
                    "coverage offset} of each byte.\nconst BakedGlyph " + name + "[256] = {\n";
  ListWriter list(src);
  constexpr auto i16 = std::numeric_limits<std::int16_t>();
  for (int byte = 0; byte < 256; ++byte) {
    const RenderedGlyph& g = font.glyph(static_cast<unsigned char>(byte));
    if (!fits(g.left, i16.min(), i16.max()) || !fits(g.top, i16.min(), i16.max()) ||
        !fits(g.advance, i16.min(), i16.max()) || !fits(g.width, 0, 255) ||
        !fits(g.height, 0, 255)) {
      std::fprintf(stderr, "kembrik_gen_glyphs: glyph 0x%02X of \"%s\" %d is out of range\n", byte,
                   request.family, request.height);
      return "";
    }
    // A weight's low byte is the coverage it was made from (laneWeights).
    std::vector<std::uint8_t> coverage(g.weights.size());
    for (std::size_t i = 0; i < coverage.size(); ++i) {
      coverage[i] = static_cast<std::uint8_t>(g.weights[i] & 0xFFu);
    }
    const std::uint32_t offset = coverage.empty() ? 0 : pool.add(coverage);
    list.add("{" + std::to_string(g.left) + ", " + std::to_string(g.top) + ", " +
             std::to_string(g.width) + ", " + std::to_string(g.height) + ", " +
             std::to_string(g.advance) + ", " + std::to_string(offset) + "}");
  }
  list.close();
  return src;
}

// The font's line in the table of faces.
std::string faceEntry(const FontRequest& request, const FontMetrics& m, const std::string& glyphs) {
  return "    {\"" + std::string(request.family) + "\", " + std::to_string(request.height) + ", {" +
         std::to_string(m.ascent) + ", " + std::to_string(m.underlineOffset) + ", " +
         std::to_string(m.underlineThickness) + "}, " + glyphs + "},\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
    return 2;
  }
  CoveragePool pool;
  std::string tables, faces;
  for (std::size_t i = 0; i < std::size(kFonts); ++i) {
    const FontRequest& request = kFonts[i];
    const std::string name = "kGlyphs" + std::to_string(i);
    const std::unique_ptr<Font> font = createFreeTypeFont(request.family, request.height);
    const auto* rendered = dynamic_cast<const RenderedFont*>(font.get());
    if (!rendered || !rendered->hasFace()) {
      std::fprintf(stderr, "kembrik_gen_glyphs: no face for \"%s\" at height %d\n", request.family,
                   request.height);
      return 1;
    }
    const std::string table = glyphTable(*rendered, request, name, pool);
    if (table.empty()) return 1;
    tables += table;
    faces += faceEntry(request, rendered->metrics(), name);
  }

  std::string src =
      "// Generated by kembrik_gen_glyphs at build time; not to be edited or committed.\n"
      "#include <iterator>\n\n#include \"platform/software/canvas/baked_glyph_tables.h\"\n\n"
      "namespace {\n\n"
      "// Packed coverage (coverage_runs) of every glyph below.\n"
      "const std::uint8_t kCoverage[] = {\n";
  ListWriter list(src);
  for (std::uint8_t b : pool.bytes()) list.add(std::to_string(b));
  list.close();
  src += tables + "const BakedFace kFaces[] = {\n" + faces +
         "};\n\n}  // namespace\n\n"
         "const BakedGlyphSet kBakedGlyphs = {kFaces, std::size(kFaces), kCoverage, "
         "sizeof kCoverage};\n";
  if (!gen::writeFile(argv[1], src.data(), src.size())) {
    std::fprintf(stderr, "kembrik_gen_glyphs: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
