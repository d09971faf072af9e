// Generates the game's pictures into the run folder: the tiled space
// background, the title logo, the eight ball sprites and the smoke puff.
// Usage: kembrik_gen_art OUTPUT_DIR
//
// Black (0, 0, 0) is the transparent colour of every picture, so the
// background and the visible parts of the sprites never use it.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "gen_image.h"
#include "resources/art_names.h"

using namespace gen;

namespace {

constexpr int kScreenW = 288;
constexpr int kScreenH = 576;
constexpr int kTitleY = 20;  // where the game draws the title

// ---------------------------------------------------------------------------
// Background: 288 x 576, seamless in both directions (the game tiles it).

// Fractal sum of periodic noise; the picture is twice as tall as wide, so
// every octave has twice as many cells down as across. Octaves grow by about
// 1.6 rather than 2 and each is shifted by its own fraction of the picture,
// so their lattices never line up into a visible grid.
class Fbm {
 public:
  Fbm(int baseCells, int octaves, std::uint32_t seed) {
    Rng rng(seed);
    int prev = 0, c = baseCells;
    for (int o = 0; o < octaves; ++o) {
      layers_.push_back({PeriodicNoise(c, c * 2, seed + 977u * o), rng.uniform(), rng.uniform()});
      int next = prev + c;  // Fibonacci steps: 2, 3, 5, 8, 13, ...
      prev = c;
      c = std::max(next, c + 1);
    }
  }
  double at(double u, double v) const {
    double sum = 0, amp = 0.5, norm = 0;
    for (const Octave& o : layers_) {
      sum += o.noise.at(u + o.du, v + o.dv) * amp;
      norm += amp;
      amp *= 0.55;
    }
    return sum / norm;
  }

 private:
  struct Octave {
    PeriodicNoise noise;
    double du, dv;
  };
  std::vector<Octave> layers_;
};

// The nebula of one background pixel, at (u, v) in 0..1 across and down.
class Nebula {
 public:
  Rgb at(double u, double v) const {
    // Warping the lookup by another noise bends the clouds into wisps.
    double wu = u + 0.3 * (tint_.at(u + 0.5, v) - 0.5);
    double wv = v + 0.15 * (tint_.at(u, v + 0.5) - 0.5);
    double c = cloud_.at(wu, wv);
    double s = wisp_.at(u + 0.37, v + 0.11);
    double t = tint_.at(u, v);
    // Thin, wispy nebula: dense where the large-scale cloud is high, with
    // a ridged detail layer carving filaments into it.
    double density = smoothstep(0.42, 0.78, c);
    double ridge = 1 - std::fabs(2 * s - 1);
    density *= 0.35 + 0.65 * ridge * ridge;
    Rgb neb = mixRgb(kViolet, kBlue, smoothstep(0.3, 0.7, t));
    neb = mixRgb(neb, kTeal, smoothstep(0.62, 0.85, s) * 0.5);
    // A faint overall glow varies the darkness of empty space a little.
    double haze = 0.5 + 0.5 * smoothstep(0.2, 0.8, c);
    return kBase * haze + neb * (density * 0.75);
  }

 private:
  const Fbm cloud_{2, 7, 1001}, wisp_{3, 6, 2002}, tint_{2, 4, 3003};
  const Rgb kBase = rgb255(3, 3, 11);
  const Rgb kViolet = rgb255(52, 18, 74);
  const Rgb kBlue = rgb255(12, 34, 82);
  const Rgb kTeal = rgb255(8, 40, 58);
};

// Stars on the background: Gaussian dots added with wrap-around so the tile
// stays seamless.
class StarField {
 public:
  explicit StarField(std::vector<Rgb>& px) : px_(px) {}

  void addDot(double cx, double cy, double sigma, Rgb col) {
    const int w = kScreenW, h = kScreenH;
    int r = static_cast<int>(std::ceil(sigma * 3));
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        int ix = static_cast<int>(std::floor(cx)) + dx, iy = static_cast<int>(std::floor(cy)) + dy;
        double ddx = ix + 0.5 - cx, ddy = iy + 0.5 - cy;
        double k = std::exp(-(ddx * ddx + ddy * ddy) / (2 * sigma * sigma));
        ix = ((ix % w) + w) % w;
        iy = ((iy % h) + h) % h;
        Rgb& p = px_[static_cast<std::size_t>(iy) * w + ix];
        p = p + col * k;
      }
    }
  }

  void scatterFaint(Rng& rng, int count) {
    for (int i = 0; i < count; ++i) {
      double x = rng.range(0, kScreenW), y = rng.range(0, kScreenH);
      double u = rng.uniform();
      double bright = 0.10 + 0.9 * u * u * u * u;
      Rgb col = mixRgb(kCool, kWarm, rng.uniform()) * bright;
      double sigma = 0.38 + 0.35 * bright;
      addDot(x, y, sigma, col * (1.0 / (2 * kPi * sigma * sigma) * 0.9));
    }
  }

  // Bright stars with a soft halo and a four-pointed glint.
  void scatterBright(Rng& rng, int count) {
    for (int i = 0; i < count; ++i) {
      double x = rng.range(0, kScreenW), y = rng.range(0, kScreenH);
      Rgb col = mixRgb(kCool, kWarm, rng.uniform());
      addDot(x, y, 0.6, col * 0.9);
      addDot(x, y, 2.2, col * 0.05);
      int len = 3 + static_cast<int>(rng.uniform() * 3);
      for (int k = 1; k <= len; ++k) {
        double f = 0.45 * (1 - static_cast<double>(k) / (len + 1));
        addDot(x + k, y, 0.4, col * f);
        addDot(x - k, y, 0.4, col * f);
        addDot(x, y + k, 0.4, col * f);
        addDot(x, y - k, 0.4, col * f);
      }
    }
  }

 private:
  std::vector<Rgb>& px_;
  const Rgb kCool = rgb255(190, 210, 255), kWarm = rgb255(255, 226, 190);
};

// Background in linear 0..1 floats, kept so the title can be composed over it.
std::vector<Rgb> makeBackground() {
  const int w = kScreenW, h = kScreenH;
  std::vector<Rgb> px(static_cast<std::size_t>(w) * h);
  const Nebula nebula;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      px[static_cast<std::size_t>(y) * w + x] = nebula.at((x + 0.5) / w, (y + 0.5) / h);
    }
  }
  Rng rng(4242);
  StarField stars(px);
  stars.scatterFaint(rng, 520);
  stars.scatterBright(rng, 9);
  return px;
}

Image backgroundImage(const std::vector<Rgb>& px) {
  Image img(kScreenW, kScreenH);
  for (int y = 0; y < kScreenH; ++y) {
    for (int x = 0; x < kScreenW; ++x) {
      const Rgb& c = px[static_cast<std::size_t>(y) * kScreenW + x];
      // Never pure black: black lets the previous picture through.
      img.set(x, y, std::max(to8(c.r), 2), std::max(to8(c.g), 2), std::max(to8(c.b), 8));
    }
  }
  return img;
}

// ---------------------------------------------------------------------------
// Title: the name in chrome letters over a planet's horizon, circled by a
// golden orbit with a ball on it, like the sling's shot.

constexpr int kTitleW = 288;
constexpr int kTitleH = 150;
constexpr double kCap = 46;      // letter height
constexpr double kStem = 9.5;    // stroke width
constexpr double kShear = 0.14;  // italic slant
constexpr double kLetterTop = 27;

struct Glyph {
  double width;
  std::function<double(Vec)> sd;  // in glyph space: x right, y down, 0..kCap
};

double sdUnion(std::initializer_list<double> ds) {
  double m = 1e9;
  for (double d : ds) m = std::min(m, d);
  return m;
}

Glyph glyphK(double w) {
  return {w, [w](Vec p) {
            const double t = kStem, H = kCap;
            double stem = sdBox(0, 0, t, H, p);
            double clip = sdBox(t * 0.5, 0, w, H, p);
            double arm = std::max(sdStroke({t * 0.6, H * 0.64}, {w + 3, -3}, t * 1.05, p), clip);
            double leg = std::max(sdStroke({t + 3, H * 0.42}, {w + 1, H + 3}, t * 1.12, p), clip);
            return sdUnion({stem, arm, leg});
          }};
}

Glyph glyphE(double w) {
  return {w, [w](Vec p) {
            const double t = kStem, H = kCap;
            return sdUnion({sdBox(0, 0, t, H, p), sdBox(0, 0, w, t, p),
                            sdBox(0, H * 0.5 - t * 0.5, w - 4, H * 0.5 + t * 0.5, p),
                            sdBox(0, H - t, w, H, p)});
          }};
}

Glyph glyphM(double w) {
  return {w, [w](Vec p) {
            const double t = kStem, H = kCap;
            double clip = sdBox(0, 0, w, H, p);
            Vec v = {w / 2, H * 0.74};
            auto diag = [&](Vec a) {
              // Run a little past the valley so the two strokes meet in a point.
              double dx = v.x - a.x, dy = v.y - a.y, len = std::hypot(dx, dy);
              Vec b = {v.x + dx / len * 4, v.y + dy / len * 4};
              return std::max(sdStroke(a, b, t * 0.95, p), clip);
            };
            return sdUnion({sdBox(0, 0, t, H, p), sdBox(w - t, 0, w, H, p), diag({t * 0.35, -2}),
                            diag({w - t * 0.35, -2})});
          }};
}

// A bowl: the right half of a ring spanning y0..y1 whose outer edge reaches x = right,
// joined to the stem by horizontal bars.
double sdBowl(double y0, double y1, double right, Vec p) {
  const double t = kStem;
  double r = (y1 - y0) / 2;
  Vec c = {right - r, y0 + r};
  double half = std::max(sdRing(c, r, t, p), c.x - p.x);
  double top = sdBox(0, y0, c.x, y0 + t, p);
  double bottom = sdBox(0, y1 - t, c.x, y1, p);
  return sdUnion({half, top, bottom});
}

Glyph glyphB(double w) {
  return {w, [w](Vec p) {
            const double t = kStem, H = kCap;
            double mid = H * 0.47;
            return sdUnion({sdBox(0, 0, t, H, p), sdBowl(0, mid + t / 2, w - 3, p),
                            sdBowl(mid - t / 2, H, w, p)});
          }};
}

Glyph glyphR(double w) {
  return {w, [w](Vec p) {
            const double t = kStem, H = kCap;
            double mid = H * 0.53;
            double bowl = sdBowl(0, mid + t / 2, w - 1, p);
            double r = (mid + t / 2) / 2;
            double leg = std::max(sdStroke({w - 1 - r - 4, mid - 2}, {w + 1, H + 4}, t * 1.1, p),
                                  sdBox(t * 0.5, mid - t / 2, w, H, p));
            return sdUnion({sdBox(0, 0, t, H, p), bowl, leg});
          }};
}

Glyph glyphI() {
  return {kStem, [](Vec p) { return sdBox(0, 0, kStem, kCap, p); }};
}

struct PlacedGlyph {
  Glyph glyph;
  double x;
};

std::vector<PlacedGlyph> layoutName() {
  std::vector<Glyph> g = {glyphK(33), glyphE(27), glyphM(40), glyphB(31),
                          glyphR(32), glyphI(),   glyphK(33)};
  const double gap = 7;
  double total = -gap;
  for (const Glyph& x : g) total += x.width + gap;
  total += kCap * kShear;
  double x = (kTitleW - total) / 2;
  std::vector<PlacedGlyph> out;
  for (const Glyph& x0 : g) {
    out.push_back({x0, x});
    x += x0.width + gap;
  }
  return out;
}

// Signed distance to the whole name at a title pixel position.
double sdName(const std::vector<PlacedGlyph>& name, Vec p) {
  double ly = p.y - kLetterTop;
  double d = 1e9;
  for (const PlacedGlyph& g : name) {
    double lx = p.x - g.x - (kCap - ly) * kShear;
    if (lx < -20 || lx > g.glyph.width + 20) continue;
    d = std::min(d, g.glyph.sd({lx, ly}));
  }
  // The shear stretches distances slightly; scale back to about one pixel.
  return d / std::sqrt(1 + kShear * kShear);
}

// The chrome ramp down the letters: bright sky above a sharp horizon, deep
// blue below rising to violet.
Rgb chrome(double t) {
  if (t < 0.5) {
    double k = t / 0.5;
    return mixRgb(rgb255(246, 252, 255), rgb255(96, 190, 255), k * k);
  }
  double k = (t - 0.5) / 0.5;
  if (k < 0.08) return mixRgb(rgb255(255, 255, 255), rgb255(28, 44, 150), k / 0.08);
  return mixRgb(rgb255(28, 44, 150), rgb255(176, 128, 255), (k - 0.08) / 0.92);
}

// How far phi trails behind the ball along its direction of travel (anticlockwise on screen,
// towards smaller phi), in 0..2 pi.
double trailBehind(double phi, double ball) {
  double d = phi - ball;
  while (d < 0) d += 2 * kPi;
  while (d >= 2 * kPi) d -= 2 * kPi;
  return d;
}

// The title's shader: planet, the back of the orbit, the letters, the front
// of the orbit and the ball, each painted over what lies below it.
class TitleScene {
 public:
  Rgba at(double x, double y) const {
    const Vec p = {x, y};
    // The fading of the bottom edge lets the planet melt into space before the
    // high-score heading below it.
    Rgba out = planet(p, 1 - smoothstep(122, 149, y));
    double od, phi;
    bool front;
    orbit_.locate(p, od, phi, front);
    const double behind = trailBehind(phi, orbit_.ballAngle);
    if (!front) out = over(orbitPaint(od, behind, 0.5), out);
    out = letters(p, out);
    if (front) out = over(orbitPaint(od, behind, 1.0), out);
    return ballOver(p, out);
  }

 private:
  static constexpr double kBallR = 5.2;
  static constexpr double kPlanetR = 430;

  // Planet: dark ocean body with faint cloud bands, a bright limb and a thin
  // atmosphere glowing above it.
  Rgba planet(Vec p, double fade) const {
    double dp = sdCircle(planetC_, kPlanetR, p);
    if (dp < 0) {
      double depth = -dp;
      double u = (p.x / kTitleW);
      double band = clouds_.at(u, clamp01(depth / 60));
      Rgb body = mixRgb(rgb255(8, 26, 58), rgb255(4, 12, 34), clamp01(depth / 40));
      body = body + rgb255(30, 60, 90) * (smoothstep(0.55, 0.9, band) * 0.35);
      Rgb limb = rgb255(150, 230, 255) * std::exp(-depth / 1.6) +
                 rgb255(40, 120, 200) * std::exp(-depth / 7);
      return paint(body + limb, fade);
    }
    double glow = std::exp(-dp / 3.5) * 0.75 + std::exp(-dp / 12) * 0.25;
    return over(paint(rgb255(70, 170, 255), glow * fade), Rgba{});
  }

  // The orbit's glowing line, brightest just behind the ball.
  static Rgba orbitPaint(double od, double behind, double strength) {
    double trail = std::exp(-behind / 0.7);
    double core = clamp01(1.0 - std::max(0.0, od - 0.5)) * (0.55 + 0.45 * trail);
    double glow = std::exp(-od / 2.2) * (0.25 + 0.5 * trail);
    Rgb col = mixRgb(rgb255(255, 176, 70), rgb255(255, 244, 200), trail);
    return paint(col, clamp01((core + glow * 0.6) * strength));
  }

  // Letters: glow, dark outline, chrome face.
  Rgba letters(Vec p, Rgba out) const {
    double d = sdName(name_, p);
    double ly = clamp01((p.y - kLetterTop) / kCap);
    if (d > 2.2) {
      double g = std::exp(-(d - 2.2) / 4.0) * 0.65;
      Rgb gc = mixRgb(rgb255(90, 200, 255), rgb255(190, 90, 255), ly);
      return over(paint(gc, g), out);
    }
    if (d > 0) return over(paint(rgb255(10, 12, 44), 1), out);
    Rgb face = chrome(ly);
    // A thin light edge just inside the outline gives the letters some bevel.
    double edge = std::exp(-(-d) / 0.9) * 0.35;
    return over(paint(face + rgb255(255, 255, 255) * edge, 1), out);
  }

  // The ball on its orbit, with a halo.
  Rgba ballOver(Vec p, Rgba out) const {
    double db = std::hypot(p.x - ball_.x, p.y - ball_.y);
    if (db > kBallR) {
      double halo = std::exp(-(db - kBallR) / 3.0) * 0.6;
      out = over(paint(rgb255(255, 236, 180), halo), out);
    }
    SphereHit h = sphere(ball_, kBallR, p, 30);
    if (h.hit) {
      Rgb col =
          rgb255(205, 212, 228) * (0.3 + 0.75 * h.diffuse) + rgb255(255, 255, 255) * h.specular;
      out = over(paint(col, 1), out);
    }
    return out;
  }

  const std::vector<PlacedGlyph> name_ = layoutName();
  // The right end of the orbit rises.
  const Orbit orbit_ = {{144, 58}, 139, 25, -0.10, 0.62};
  const Vec ball_ = orbit_.point(orbit_.ballAngle);
  const Vec planetC_ = {144, 100 + kPlanetR};  // its top at y = 100
  const PeriodicNoise clouds_{24, 8, 777};
};

// Composes the rendered title over the background it will sit on, and keeps
// the untouched parts black so the real background shows through them.
Image composeTitle(const Layer& layer, const std::vector<Rgb>& background) {
  Image img(kTitleW, kTitleH);
  for (int y = 0; y < kTitleH; ++y) {
    for (int x = 0; x < kTitleW; ++x) {
      const Rgba& c = layer.at(x, y);
      if (c.a < 0.01) {
        img.set(x, y, 0, 0, 0);
        continue;
      }
      const Rgb& b = background[static_cast<std::size_t>((y + kTitleY) % kScreenH) * kScreenW + x];
      int r = to8(c.r + b.r * (1 - c.a)), g = to8(c.g + b.g * (1 - c.a)),
          bl = to8(c.b + b.b * (1 - c.a));
      if (r == 0 && g == 0 && bl == 0) bl = 1;
      img.set(x, y, r, g, bl);
    }
  }
  return img;
}

Image titleImage(const std::vector<Rgb>& background) {
  const TitleScene scene;
  Layer layer(kTitleW, kTitleH);
  render(
      layer, [&](double x, double y) { return scene.at(x, y); }, 4);
  return composeTitle(layer, background);
}

// ---------------------------------------------------------------------------
// Sprites: small shaded balls on black.

// Colour of space behind a sprite, used to soften its edge pixels.
const Rgb kSpace = rgb255(5, 5, 16);

// Turns a rendered sprite layer into an image: nearly empty pixels become
// transparent black, partly covered edge pixels are blended against the dark
// of space, and nothing visible is pure black.
Image spriteImage(const Layer& layer, double cutoff = 0.3) {
  Image img(layer.width, layer.height);
  for (int y = 0; y < layer.height; ++y) {
    for (int x = 0; x < layer.width; ++x) {
      const Rgba& c = layer.at(x, y);
      if (c.a < cutoff) continue;
      int r = to8(c.r + kSpace.r * (1 - c.a)), g = to8(c.g + kSpace.g * (1 - c.a)),
          b = to8(c.b + kSpace.b * (1 - c.a));
      if (r + g + b < 3) r = g = b = 1;
      img.set(x, y, std::max(r, 1), std::max(g, 1), std::max(b, 1));
    }
  }
  return img;
}

Image ballSprite(int size, double radius, const std::function<Rgba(Vec, const SphereHit&)>& look) {
  Layer layer(size, size);
  Vec c = {size / 2.0, size / 2.0};
  render(
      layer,
      [&](double x, double y) {
        Vec p = {x, y};
        SphereHit h = sphere(c, radius, p);
        return look(p, h);
      },
      8);
  return spriteImage(layer);
}

Rgb lit(Rgb base, const SphereHit& h, double ambient, double spec) {
  return base * (ambient + (1 - ambient) * h.diffuse) + rgb255(255, 255, 255) * (h.specular * spec);
}

Image plainShot() {
  return ballSprite(10, 4.8, [](Vec, const SphereHit& h) {
    if (!h.hit) return Rgba{};
    // Polished silver: a cool body with a faint blue reflection of space low down.
    Rgb base = mixRgb(rgb255(236, 240, 250), rgb255(150, 160, 190), clamp01(h.ny * 0.5 + 0.5));
    return paint(lit(base, h, 0.42, 1.0), 1);
  });
}

Image massiveShot() {
  return ballSprite(10, 4.9, [](Vec, const SphereHit& h) {
    if (!h.hit) return Rgba{};
    double r = std::hypot(h.nx, h.ny);
    // Heavy iron with a bright machined rim.
    Rgb base = rgb255(92, 94, 104);
    Rgb col = lit(base, h, 0.35, 0.45);
    if (r > 0.72) col = lit(rgb255(182, 186, 200), h, 0.55, 0.6);
    if (r > 0.6 && r <= 0.72) col = col * 0.6;  // groove inside the rim
    return paint(col, 1);
  });
}

Image freezeShot() {
  return ballSprite(10, 4.6, [](Vec p, const SphereHit& h) {
    // A four-pointed crystal glint sparkles on the upper right of the ice.
    double gx = p.x - 6.5, gy = p.y - 3.5;
    double glint = std::exp(-std::fabs(gx) * 1.6) * std::exp(-std::fabs(gy) * 0.45) +
                   std::exp(-std::fabs(gy) * 1.6) * std::exp(-std::fabs(gx) * 0.45);
    glint = clamp01(glint * 1.2);
    Rgba spark = paint(rgb255(240, 255, 255), glint > 0.35 ? glint : 0);
    if (!h.hit) return spark;
    Rgb base = mixRgb(rgb255(110, 220, 250), rgb255(10, 90, 170), clamp01(h.ny * 0.5 + 0.5));
    // Facets: the ice is cut into flat planes that catch the light unevenly.
    double facet = std::floor((std::atan2(h.ny, h.nx) + kPi) / (kPi / 3));
    base = base * (0.85 + 0.06 * std::fmod(facet * 7, 4));
    return over(spark, paint(lit(base, h, 0.5, 0.3), 1));
  });
}

Image nukeShot() {
  return ballSprite(10, 4.95, [](Vec p, const SphereHit& h) {
    if (!h.hit) return Rgba{};
    // Warning-yellow ball with a dark trefoil: three blades around a hub.
    double dx = p.x - 5, dy = p.y - 5;
    double r = std::hypot(dx, dy);
    double a = std::atan2(dx, -dy);  // 0 up, clockwise
    double sector = std::fmod(a + 2 * kPi + kPi / 6, 2 * kPi / 3);
    bool blade = r > 1.5 && r < 4.3 && sector < kPi / 3;
    bool hub = r < 0.9;
    Rgb col = (blade || hub) ? rgb255(40, 30, 20) : rgb255(255, 214, 30);
    return paint(lit(col, h, 0.75, 0.35), 1);
  });
}

Image exploShot() {
  return ballSprite(10, 4.0, [](Vec p, const SphereHit&) {
    // The bomb sits low left so the fuse and its spark fit in the corner.
    Vec c = {4.2, 5.8};
    SphereHit b = sphere(c, 4.1, p);
    Rgba out;
    // A short dark fuse towards the upper right, burning at its tip.
    double fuse = sdStroke({6.2, 3.0}, {7.8, 1.6}, 1.0, p);
    if (fuse < 0) out = paint(rgb255(120, 90, 60), 1);
    double sd = std::hypot(p.x - 8.4, p.y - 1.3);
    out = over(paint(rgb255(255, 255, 200), clamp01(std::exp(-sd * sd / 0.5) * 1.6)), out);
    out = over(out, paint(rgb255(255, 160, 40), clamp01(std::exp(-sd * sd / 2.0) * 0.9)));
    if (b.hit) {
      Rgb base = mixRgb(rgb255(255, 130, 40), rgb255(190, 30, 16), clamp01(b.ny * 0.5 + 0.5));
      out = over(paint(lit(base, b, 0.45, 0.7), 1), out);
    }
    return out;
  });
}

Image fragShot() {
  return ballSprite(10, 4.8, [](Vec p, const SphereHit& h) {
    if (!h.hit) return Rgba{};
    // A grenade: green-grey body cut into segments by dark grooves.
    double gx = std::fabs(std::fmod(p.x + 100 - 5 + 1.6, 3.2) - 1.6);
    double gy = std::fabs(std::fmod(p.y + 100 - 5 + 1.6, 3.2) - 1.6);
    bool groove = std::min(gx, gy) < 0.38;
    Rgb base = groove ? rgb255(44, 56, 40) : rgb255(128, 156, 112);
    return paint(lit(base, h, 0.45, groove ? 0.1 : 0.5), 1);
  });
}

Image fragmentShot() {
  // A jagged shard of the grenade's shell.
  static constexpr std::array<Vec, 4> kShard = {{{0.3, 1.2}, {1.6, 3.8}, {3.8, 2.6}, {2.8, 0.2}}};
  Layer layer(4, 4);
  render(
      layer,
      [](double x, double y) {
        double d = sdConvex(kShard, {x, y});
        if (d > 0) return Rgba{};
        return paint(mixRgb(rgb255(190, 214, 170), rgb255(96, 120, 84), clamp01((x + y) / 7)), 1);
      },
      8);
  return spriteImage(layer, 0.35);
}

Image pelletShot() {
  return ballSprite(4, 1.95, [](Vec, const SphereHit& h) {
    if (!h.hit) return Rgba{};
    return paint(lit(rgb255(230, 226, 210), h, 0.5, 0.8), 1);
  });
}

// Smoke: a soft grey puff of lumps, each lit from the upper left. Its outer
// edge is dithered, so it thins into whatever lies behind it without a dark
// rim (the game draws sprites opaque wherever they are not black).
Image smokeSprite() {
  const int size = 30;
  struct Blob {
    double x, y, r;
  };
  const Blob blobs[] = {{15, 15.5, 6.5}, {9, 12.5, 4.8},  {20.5, 11, 5.2},  {8.5, 19.5, 5.0},
                        {21, 19.5, 5.6}, {14, 8, 4.6},    {5.5, 15.5, 3.4}, {25, 14.5, 3.6},
                        {15, 23.5, 4.6}, {19.5, 25, 3.0}, {11, 25, 3.2},    {24.5, 22, 3.0}};
  PeriodicNoise grain(5, 5, 9090);
  auto density = [&](double x, double y) {
    double d = 0;
    for (const Blob& b : blobs) {
      double q = ((x - b.x) * (x - b.x) + (y - b.y) * (y - b.y)) / (b.r * b.r);
      d += std::exp(-q * 2.2);
    }
    return d * (0.8 + 0.4 * grain.at(x / size, y / size));
  };
  static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  Image img(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double cx = x + 0.5, cy = y + 0.5;
      double d = density(cx, cy);
      double alpha = smoothstep(0.1, 0.55, d);
      if (cx < 1 || cy < 1 || cx > size - 1 || cy > size - 1) alpha = 0;
      double threshold = (bayer[y & 3][x & 3] + 0.5) / 16.0;
      if (alpha <= threshold) continue;
      // Surface normal from the density slope; the light comes from the upper left.
      double gx = density(cx + 0.7, cy) - density(cx - 0.7, cy);
      double gy = density(cx, cy + 0.7) - density(cx, cy - 0.7);
      double nx = -gx, ny = -gy, nz = 0.4;
      double len = std::sqrt(nx * nx + ny * ny + nz * nz);
      double light = clamp01((-0.55 * nx - 0.6 * ny + 0.58 * nz) / len);
      double shade = 0.3 + 0.7 * light - (cy - 15) * 0.01;
      double v = 70 + 120 * clamp01(shade);
      img.set(x, y, to8(v / 255), to8((v + 3) / 255), to8((v + 10) / 255));
    }
  }
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  std::vector<Rgb> background = makeBackground();
  struct Output {
    const char* name;
    Image image;
  };
  const Output outputs[] = {
      {art::kBackground, backgroundImage(background)},
      {art::kTitle, titleImage(background)},
      {art::kShot, plainShot()},
      {art::kMassiveShot, massiveShot()},
      {art::kFreezeShot, freezeShot()},
      {art::kNukeShot, nukeShot()},
      {art::kExplosiveShot, exploShot()},
      {art::kFragShot, fragShot()},
      {art::kFragment, fragmentShot()},
      {art::kPellet, pelletShot()},
      {art::kSmoke, smokeSprite()},
  };
  for (const Output& o : outputs) {
    std::string path = dir + "/" + o.name;
    if (!writeBmp(path, o.image)) {
      std::fprintf(stderr, "kembrik_gen_art: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
