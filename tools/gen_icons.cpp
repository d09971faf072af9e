// Draws the window icons, a small planet circled by the sling's golden orbit
// with the ball on it, and writes them as OUTPUT.cpp behind findIcon; or, with
// --theme, the same picture at the sizes a desktop's icon theme asks for, as
// DIR/NxN/apps/kembrik.png.
// Usage: kembrik_gen_icons OUTPUT.cpp | kembrik_gen_icons --theme DIR SIZE...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gen_file.h"
#include "gen_image.h"
#include "gen_png.h"

using namespace gen;

namespace {

struct IconLook {
  int size;
  Vec planet;
  double planetR;
  Orbit orbit;
  double ringW;
  double ballR;
};

// Premultiplied colour of one point of the icon; ball is the ball's place on the orbit.
Rgba iconShader(const IconLook& k, Vec ball, const PeriodicNoise& land, Vec p) {
  // Orbit: a band about the ellipse, its front half below the centre line.
  double od, phi;
  bool front;
  k.orbit.locate(p, od, phi, front);
  bool onRing = od < k.ringW / 2;
  Rgba ring = onRing ? paint(mixRgb(rgb255(255, 200, 90), rgb255(255, 236, 170), front ? 1 : 0) *
                                 (front ? 1.0 : 0.7),
                             1)
                     : Rgba{};

  Rgba out;
  if (!front) out = ring;
  // Planet: oceans and land lit from the upper left, with a bright limb.
  SphereHit h = sphere(k.planet, k.planetR, p, 16);
  if (h.hit) {
    // Map the visible hemisphere to longitude and latitude for the land.
    double lon = std::atan2(h.nx, h.nz) / (2 * kPi) + 0.5;
    double lat = std::asin(std::clamp(h.ny, -1.0, 1.0)) / kPi + 0.5;
    double l = land.at(lon * 0.5, lat);
    Rgb surface = l > 0.56
                      ? mixRgb(rgb255(70, 170, 80), rgb255(170, 160, 90), smoothstep(0.56, 0.8, l))
                      : mixRgb(rgb255(20, 80, 200), rgb255(30, 130, 230), l / 0.56);
    Rgb col = surface * (0.18 + 0.95 * h.diffuse) + rgb255(200, 230, 255) * (h.specular * 0.35);
    double rim = std::pow(1 - h.nz, 3);
    col = col + rgb255(120, 200, 255) * (rim * 0.8);
    out = over(paint(col, 1), out);
  } else {
    double d = std::hypot(p.x - k.planet.x, p.y - k.planet.y) - k.planetR;
    if (d < k.size * 0.06)
      out = over(paint(rgb255(90, 180, 255), 0.45 * (1 - d / (k.size * 0.06))), out);
  }
  if (front) out = over(ring, out);
  // The ball riding the orbit.
  SphereHit s = sphere(ball, k.ballR, p, 20);
  if (s.hit) {
    Rgb col =
        rgb255(220, 226, 240) * (0.35 + 0.75 * s.diffuse) + rgb255(255, 255, 255) * s.specular;
    out = over(paint(col, 1), out);
  }
  return out;
}

// The large and small icons' looks, each drawn for its own size: the small
// one has a bolder ring and ball, to stay readable at 16 pixels.
const IconLook kLargeLook = {32, {15.5, 16.5}, 10.2, {{16, 16.5}, 15.2, 5.0, -0.42, 0.5}, 1.7, 2.9};
const IconLook kSmallLook = {16, {7.6, 8.4}, 5.2, {{7.8, 8.4}, 7.0, 2.5, -0.42, 0.5}, 1.3, 1.7};

// A look drawn for another size: every length scaled alike.
IconLook scaled(const IconLook& look, int size) {
  const double k = static_cast<double>(size) / look.size;
  IconLook out = look;
  out.size = size;
  out.planet = {look.planet.x * k, look.planet.y * k};
  out.planetR *= k;
  out.orbit.c = {look.orbit.c.x * k, look.orbit.c.y * k};
  out.orbit.a *= k;
  out.orbit.b *= k;
  out.ringW *= k;
  out.ballR *= k;
  return out;
}

// The icon as ARGB8888 with straight (not premultiplied) colour, as icon
// formats expect, rows top-down.
std::vector<std::uint32_t> iconPixels(const IconLook& look) {
  PeriodicNoise land(6, 4, 107);
  const Vec ball = look.orbit.point(look.orbit.ballAngle);
  Layer layer(look.size, look.size);
  render(
      layer,
      [&](double x, double y) {
        return iconShader(look, ball, land, {x, y});
      },
      8);
  std::vector<std::uint32_t> pixels;
  pixels.reserve(layer.px.size());
  for (const Rgba& c : layer.px) {
    int a = to8(c.a);
    int r = 0, g = 0, b = 0;
    if (a > 0) {
      r = to8(c.r / c.a);
      g = to8(c.g / c.a);
      b = to8(c.b / c.a);
    }
    pixels.push_back((static_cast<std::uint32_t>(a) << 24) | (r << 16) | (g << 8) | b);
  }
  return pixels;
}

std::string iconArray(const std::string& name, const IconLook& look) {
  const std::vector<std::uint32_t> pixels = iconPixels(look);
  std::string src = "const std::uint32_t " + name + "[] = {\n";
  char buf[16];
  for (int y = 0; y < look.size; ++y) {
    src += "   ";
    for (int x = 0; x < look.size; ++x) {
      std::snprintf(buf, sizeof buf, " 0x%08Xu,",
                    static_cast<unsigned>(pixels[static_cast<std::size_t>(y) * look.size + x]));
      src += buf;
    }
    src += "\n";
  }
  src += "};\n\n";
  return src;
}

// Sizes under 32 pixels scale the small look, the others the large one.
int writeThemeIcons(const std::string& dir, const std::vector<int>& sizes) {
  for (int size : sizes) {
    const IconLook look = scaled(size < kLargeLook.size ? kSmallLook : kLargeLook, size);
    const std::string sized = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(dir) / sized / "apps";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / "kembrik.png").string();
    if (error || !writePng(path, size, size, iconPixels(look))) {
      std::fprintf(stderr, "kembrik_gen_icons: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--theme") == 0) {
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i) {
      const int size = std::atoi(argv[i]);
      if (size < 1 || size > 1024) {
        std::fprintf(stderr, "kembrik_gen_icons: no icon size %s\n", argv[i]);
        return 2;
      }
      sizes.push_back(size);
    }
    return writeThemeIcons(argv[2], sizes);
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.cpp | %s --theme DIR SIZE...\n", argv[0], argv[0]);
    return 2;
  }
  std::string src =
      "// Generated by kembrik_gen_icons at build time; not to be edited or committed.\n"
      "#include \"resources/icons.h\"\n\nnamespace {\n\n";
  src += iconArray("kIcon107", kLargeLook);
  src += iconArray("kIcon108", kSmallLook);
  src +=
      "const IconResource kIcons[] = {{107, 32, 32, kIcon107}, {108, 16, 16, kIcon108}};\n\n"
      "}  // namespace\n\n"
      "const IconResource* findIcon(int id) {\n"
      "  for (const IconResource& icon : kIcons) {\n"
      "    if (icon.id == id) return &icon;\n"
      "  }\n"
      "  return nullptr;\n"
      "}\n";
  if (!writeFile(argv[1], src.data(), src.size())) {
    std::fprintf(stderr, "kembrik_gen_icons: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
