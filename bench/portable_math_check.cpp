// Compares the game's portable sin, cos and atan2 with a 113-bit reference
// (libquadmath) and with this machine's C library, over many arguments: every
// float in a range, or random ones. Prints the counts of results that are not
// the correctly rounded float, and of arguments where the C library differs.
//
//   kembrik_math_check [--random N] [--range LO HI]
//
// Without options: all floats in [-64, 64] for sin and cos (2.1e9 arguments:
// minutes) is too long for a quick look, so the default is 4 million random
// arguments of each kind; --range runs every float in [LO, HI].
#include <quadmath.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "engine/portable_math.h"

namespace {

struct Tally {
  const char* name;
  long long count = 0;
  long long portableWrong = 0;
  long long libraryWrong = 0;
  long long differFromLibrary = 0;

  void add(float portable, float library, float reference, float a, float b) {
    ++count;
    const auto same = [](float p, float q) {
      return std::bit_cast<std::uint32_t>(p) == std::bit_cast<std::uint32_t>(q) ||
             (p != p && q != q);
    };
    if (!same(portable, reference)) {
      if (++portableWrong <= 10) {
        std::printf("  %s(%a, %a): portable %a, reference %a\n", name, a, b, portable, reference);
      }
    }
    if (!same(library, reference)) ++libraryWrong;
    if (!same(library, portable)) ++differFromLibrary;
  }

  void print() const {
    std::printf(
        "%-6s %12lld arguments: portable not correctly rounded %lld, C library not "
        "correctly rounded %lld, portable != C library %lld\n",
        name, count, portableWrong, libraryWrong, differFromLibrary);
  }
};

void checkSinCos(float x, Tally& sinT, Tally& cosT) {
  const __float128 q = x;
  sinT.add(portable::sin(x), std::sin(x), static_cast<float>(sinq(q)), x, 0.0f);
  cosT.add(portable::cos(x), std::cos(x), static_cast<float>(cosq(q)), x, 0.0f);
}

void checkAtan2(float y, float x, Tally& t) {
  t.add(portable::atan2(y, x), std::atan2(y, x),
        static_cast<float>(atan2q(static_cast<__float128>(y), static_cast<__float128>(x))), y, x);
}

}  // namespace

int main(int argc, char** argv) {
  long long randomCount = 4000000;
  bool range = false;
  float lo = 0, hi = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--random" && i + 1 < argc) {
      randomCount = std::atoll(argv[++i]);
    } else if (arg == "--range" && i + 2 < argc) {
      range = true;
      lo = std::strtof(argv[i + 1], nullptr);
      hi = std::strtof(argv[i + 2], nullptr);
      i += 2;
    } else {
      std::fprintf(stderr, "usage: %s [--random N] [--range LO HI]\n", argv[0]);
      return 2;
    }
  }
  Tally sinT{"sin"}, cosT{"cos"}, atanT{"atan2"};
  if (range) {
    for (float x = lo; x <= hi; x = std::nextafter(x, hi + 1.0f)) {
      checkSinCos(x, sinT, cosT);
      checkAtan2(x, 1.0f, atanT);
      checkAtan2(1.0f, x, atanT);
    }
  } else {
    std::mt19937_64 gen(20261218);
    std::uniform_real_distribution<float> angles(-40.0f, 40.0f);
    std::uniform_real_distribution<float> coords(-600.0f, 600.0f);
    for (long long i = 0; i < randomCount; ++i) {
      // Half the arguments where the game's angles lie, half any finite float.
      float x = angles(gen);
      if (i % 2) {
        do {
          x = std::bit_cast<float>(static_cast<std::uint32_t>(gen()));
        } while (!std::isfinite(x));
      }
      checkSinCos(x, sinT, cosT);
      checkAtan2(coords(gen), coords(gen), atanT);
      checkAtan2(x, std::bit_cast<float>(static_cast<std::uint32_t>(gen())), atanT);
    }
  }
  sinT.print();
  cosT.print();
  atanT.print();
  return sinT.portableWrong + cosT.portableWrong + atanT.portableWrong ? 1 : 0;
}
