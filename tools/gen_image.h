// Small raster toolkit shared by the art and icon generators: premultiplied
// RGBA layers, supersampled shape rendering, signed-distance shapes for the
// lettering, and a 24-bit .bmp writer. Everything is plain double arithmetic
// driven by a fixed-seed generator, so every build writes the same bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/software/canvas/bmp_writer.h"

namespace gen {

constexpr double kPi = 3.14159265358979323846;

// A small linear congruential generator; fixed seeds make the pictures repeatable.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state_(seed) {}
  std::uint32_t next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_;
  }
  // Uniform in [0, 1).
  double uniform() { return (next() >> 8) * (1.0 / 16777216.0); }
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

 private:
  std::uint32_t state_;
};

inline double clamp01(double v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline double mix(double a, double b, double t) {
  return a + (b - a) * t;
}
inline double smoothstep(double e0, double e1, double x) {
  double t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

struct Rgb {
  double r = 0, g = 0, b = 0;
};
inline Rgb operator*(Rgb c, double k) {
  return {c.r * k, c.g * k, c.b * k};
}
inline Rgb operator+(Rgb a, Rgb b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb mixRgb(Rgb a, Rgb b, double t) {
  return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t)};
}
// Colours are given as 0..255 triples for readability and kept as 0..1.
inline Rgb rgb255(double r, double g, double b) {
  return {r / 255, g / 255, b / 255};
}

// Colour with coverage, premultiplied.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;
};
inline Rgba paint(Rgb c, double alpha) {
  return {c.r * alpha, c.g * alpha, c.b * alpha, alpha};
}
inline Rgba over(Rgba top, Rgba under) {
  double k = 1 - top.a;
  return {top.r + under.r * k, top.g + under.g * k, top.b + under.b * k, top.a + under.a * k};
}

// A premultiplied RGBA picture, rows top-down.
struct Layer {
  int width = 0, height = 0;
  std::vector<Rgba> px;
  Layer(int w, int h) : width(w), height(h), px(static_cast<std::size_t>(w) * h) {}
  Rgba& at(int x, int y) { return px[static_cast<std::size_t>(y) * width + x]; }
  const Rgba& at(int x, int y) const { return px[static_cast<std::size_t>(y) * width + x]; }
  void blend(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    at(x, y) = over(c, at(x, y));
  }
  void add(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    Rgba& p = at(x, y);
    p.r += c.r;
    p.g += c.g;
    p.b += c.b;
  }
};

// A shader gives the colour and coverage of one point of the picture plane
// (pixel centres at x + 0.5, y + 0.5).
using Shader = std::function<Rgba(double x, double y)>;

// Paints a shader over the layer with n x n samples per pixel.
inline void render(Layer& layer, const Shader& shader, int n) {
  for (int y = 0; y < layer.height; ++y) {
    for (int x = 0; x < layer.width; ++x) {
      Rgba sum;
      for (int sy = 0; sy < n; ++sy) {
        for (int sx = 0; sx < n; ++sx) {
          Rgba s = shader(x + (sx + 0.5) / n, y + (sy + 0.5) / n);
          sum.r += s.r;
          sum.g += s.g;
          sum.b += s.b;
          sum.a += s.a;
        }
      }
      double k = 1.0 / (n * n);
      layer.blend(x, y, {sum.r * k, sum.g * k, sum.b * k, sum.a * k});
    }
  }
}

// 8-bit RGB picture as 0x00RRGGBB pixels, rows top-down.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> xrgb;
  Image(int w, int h) : width(w), height(h), xrgb(static_cast<std::size_t>(w) * h) {}
  // Each channel keeps its low eight bits.
  void set(int x, int y, int r, int g, int b) {
    xrgb[static_cast<std::size_t>(y) * width + x] =
        static_cast<std::uint32_t>(static_cast<std::uint8_t>(r)) << 16 |
        static_cast<std::uint32_t>(static_cast<std::uint8_t>(g)) << 8 |
        static_cast<std::uint8_t>(b);
  }
};

inline int to8(double v) {
  return static_cast<int>(std::lround(clamp01(v) * 255.0));
}

// Writes the picture as a 24-bit .bmp through the game's own writer.
inline bool writeBmp(const std::string& path, const Image& img) {
  return writeBmp24(path, img.xrgb.data(), img.width, img.height);
}

// --- Signed-distance shapes (negative inside), used for the lettering. ---

struct Vec {
  double x = 0, y = 0;
};

// Convex polygon whose corners run top-left, bottom-left, bottom-right, ...
// (the order of sdBox: negative shoelace area in screen coordinates, y down).
// The result is the largest distance to an edge line: exact inside, slightly short
// near corners outside, which only sharpens the corners of the glow.
inline double sdConvex(std::span<const Vec> poly, Vec p) {
  double d = -1e9;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    Vec a = poly[i], b = poly[(i + 1) % poly.size()];
    double ex = b.x - a.x, ey = b.y - a.y;
    double len = std::sqrt(ex * ex + ey * ey);
    // Outward normal for that corner order.
    double nx = -ey / len, ny = ex / len;
    d = std::max(d, (p.x - a.x) * nx + (p.y - a.y) * ny);
  }
  return d;
}

inline double sdBox(double x0, double y0, double x1, double y1, Vec p) {
  const std::array<Vec, 4> corners = {{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}};
  return sdConvex(corners, p);
}

// A straight stroke of width w from a to b with flat ends.
inline double sdStroke(Vec a, Vec b, double w, Vec p) {
  double ex = b.x - a.x, ey = b.y - a.y;
  double len = std::sqrt(ex * ex + ey * ey);
  double nx = -ey / len * w / 2, ny = ex / len * w / 2;
  std::array<Vec, 4> q = {
      {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}};
  // Orientation depends on the direction; take the consistent one.
  double area = 0;
  for (std::size_t i = 0; i < q.size(); ++i) {
    Vec u = q[i], v = q[(i + 1) % q.size()];
    area += u.x * v.y - v.x * u.y;
  }
  if (area > 0) std::reverse(q.begin(), q.end());
  return sdConvex(q, p);
}

// A ring of outer radius r and thickness w about c.
inline double sdRing(Vec c, double r, double w, Vec p) {
  double d = std::hypot(p.x - c.x, p.y - c.y);
  return std::max(d - r, (r - w) - d);
}

inline double sdCircle(Vec c, double r, Vec p) {
  return std::hypot(p.x - c.x, p.y - c.y) - r;
}

// A tilted ellipse about c with semi-axes a and b, rotated by tilt radians
// (positive turns clockwise on screen, y down), and the parameter angle of the
// ball riding it.
struct Orbit {
  Vec c;
  double a = 0, b = 0;
  double tilt = 0;
  double ballAngle = 0;
  // Position of the orbit point at parameter angle phi.
  Vec point(double phi) const {
    double x = a * std::cos(phi), y = b * std::sin(phi);
    return {c.x + x * std::cos(tilt) - y * std::sin(tilt),
            c.y + x * std::sin(tilt) + y * std::cos(tilt)};
  }
  // Approximate distance to the ellipse, its parameter angle, and whether
  // the point lies on the near (lower) half.
  void locate(Vec p, double& dist, double& phi, bool& front) const {
    double dx = p.x - c.x, dy = p.y - c.y;
    double x = dx * std::cos(tilt) + dy * std::sin(tilt);
    double y = -dx * std::sin(tilt) + dy * std::cos(tilt);
    double f = x * x / (a * a) + y * y / (b * b) - 1;
    double gx = 2 * x / (a * a), gy = 2 * y / (b * b);
    dist = std::fabs(f) / std::max(1e-9, std::hypot(gx, gy));
    phi = std::atan2(y / b, x / a);
    front = y > 0;
  }
};

// Gradient noise on a lattice that wraps at the picture's edges, so a
// tiled picture has no seams.
class PeriodicNoise {
 public:
  PeriodicNoise(int cellsX, int cellsY, std::uint32_t seed)
      : nx_(cellsX), ny_(cellsY), g_(static_cast<std::size_t>(cellsX) * cellsY) {
    Rng rng(seed);
    for (Vec& v : g_) {
      double a = rng.uniform() * 2 * kPi;
      v = {std::cos(a), std::sin(a)};
    }
  }
  // u, v in [0, 1) across the whole picture; the result is about 0..1.
  double at(double u, double v) const {
    double fx = u * nx_, fy = v * ny_;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    double tx = fx - x0, ty = fy - y0;
    auto dot = [&](int x, int y, double dx, double dy) {
      x = ((x % nx_) + nx_) % nx_;
      y = ((y % ny_) + ny_) % ny_;
      const Vec& g = g_[static_cast<std::size_t>(y) * nx_ + x];
      return g.x * dx + g.y * dy;
    };
    double sx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
    double sy = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
    double a = mix(dot(x0, y0, tx, ty), dot(x0 + 1, y0, tx - 1, ty), sx);
    double b = mix(dot(x0, y0 + 1, tx, ty - 1), dot(x0 + 1, y0 + 1, tx - 1, ty - 1), sx);
    return clamp01(0.5 + 0.75 * mix(a, b, sy));
  }

 private:
  int nx_, ny_;
  std::vector<Vec> g_;
};

// --- Shaded balls for the sprites and the icon. ---

// Lambert plus Phong lighting of a sphere of radius r at c, seen from the
// front, lit from the upper left. Returns the lit colour and whether p is on
// the ball; nz is the depth component of the surface normal.
struct SphereHit {
  bool hit = false;
  double nx = 0, ny = 0, nz = 0;
  double diffuse = 0, specular = 0;
};
inline SphereHit sphere(Vec c, double r, Vec p, double shininess = 24) {
  SphereHit h;
  double dx = (p.x - c.x) / r, dy = (p.y - c.y) / r;
  double q = dx * dx + dy * dy;
  if (q > 1) return h;
  h.hit = true;
  h.nx = dx;
  h.ny = dy;
  h.nz = std::sqrt(1 - q);
  const double lx = -0.48, ly = -0.6, lz = 0.64;  // normalised
  double nl = h.nx * lx + h.ny * ly + h.nz * lz;
  h.diffuse = std::max(0.0, nl);
  // Reflection of the light about the normal, against the view (0, 0, 1).
  double rz = 2 * nl * h.nz - lz;
  h.specular = std::pow(std::max(0.0, rz), shininess);
  return h;
}

}  // namespace gen
