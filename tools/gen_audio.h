// Small synthesis toolkit for the sound generator: a mono track of doubles,
// envelopes, oscillators with gliding pitch, RBJ biquad filters, a light
// room reverb, and the finishing steps (DC removal, fades, peak level,
// 16-bit PCM in a RIFF/WAVE file). Noise comes from a fixed-seed generator,
// so every build produces the same bytes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

inline double midiHz(double note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  // White noise in [-1, 1).
  double next() {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) * (2.0 / 16777216.0) - 1.0;
  }

 private:
  std::uint32_t state_;
};

struct Track {
  std::vector<double> s;
  explicit Track(double seconds) : s(static_cast<std::size_t>(std::lround(seconds * kRate))) {}
  std::size_t size() const { return s.size(); }
  double seconds() const { return static_cast<double>(s.size()) / kRate; }
};

// Attack (linear), decay towards the sustain level (exponential, time
// constant decay), and a release (exponential) after the note's length.
struct Adsr {
  double attack = 0.005, decay = 0.2, sustain = 0.0, release = 0.05;
  double at(double t, double length) const {
    auto held = [&](double u) {
      if (u < attack) return u / attack;
      return sustain + (1 - sustain) * std::exp(-(u - attack) / decay);
    };
    if (t < 0) return 0;
    if (t < length) return held(t);
    double r = t - length;
    if (r > release * 9) return 0;
    return held(length) * std::exp(-r / release);
  }
  double tail() const { return release * 9; }
};

// Adds a voice into the track from start for length seconds plus the
// envelope's release. freq(t) gives the pitch at time t into the note;
// wave(phase, t) the raw waveform for that phase (radians, unbounded).
inline void addVoice(Track& tr, double start, double length, double amp, const Adsr& env,
                     const std::function<double(double)>& freq,
                     const std::function<double(double, double)>& wave) {
  const std::size_t first = static_cast<std::size_t>(std::lround(start * kRate));
  const std::size_t count = static_cast<std::size_t>((length + env.tail()) * kRate);
  double phase = 0;
  for (std::size_t i = 0; i < count && first + i < tr.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    tr.s[first + i] += amp * env.at(t, length) * wave(phase, t);
    phase += kTwoPi * freq(t) / kRate;
  }
}

// Sum of harmonics with the given amplitudes, leaving out any above fmax so
// nothing folds back under the Nyquist frequency.
inline double harmonics(double phase, double f, const std::vector<double>& amps,
                        double fmax = 9000) {
  double v = 0;
  for (std::size_t k = 0; k < amps.size(); ++k) {
    if (f * (k + 1) > fmax) break;
    v += amps[k] * std::sin(phase * (k + 1));
  }
  return v;
}

// Robert Bristow-Johnson's biquad filters; coefficients may be reset every
// sample for sweeps.
class Biquad {
 public:
  void lowpass(double f, double q) { set(f, q, 0); }
  void highpass(double f, double q) { set(f, q, 1); }
  void bandpass(double f, double q) { set(f, q, 2); }
  double run(double x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  void set(double f, double q, int kind) {
    f = std::clamp(f, 10.0, kRate * 0.45);
    double w = kTwoPi * f / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    double a0 = 1 + alpha;
    if (kind == 0) {
      b0_ = (1 - c) / 2;
      b1_ = 1 - c;
      b2_ = (1 - c) / 2;
    } else if (kind == 1) {
      b0_ = (1 + c) / 2;
      b1_ = -(1 + c);
      b2_ = (1 + c) / 2;
    } else {
      b0_ = alpha;
      b1_ = 0;
      b2_ = -alpha;
    }
    a1_ = -2 * c / a0;
    a2_ = (1 - alpha) / a0;
    b0_ /= a0;
    b1_ /= a0;
    b2_ /= a0;
  }
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A small Schroeder room: four damped combs in parallel, two allpasses in
// series, mixed in at the given level.
inline void reverb(Track& tr, double wet, double feedback = 0.8) {
  const int combDelay[4] = {557, 593, 641, 677};
  const int allDelay[2] = {113, 173};
  std::vector<double> out(tr.size(), 0.0);
  for (int c = 0; c < 4; ++c) {
    std::vector<double> buf(combDelay[c], 0.0);
    double damp = 0;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < tr.size(); ++i) {
      double y = buf[pos];
      damp = y * 0.6 + damp * 0.4;
      buf[pos] = tr.s[i] + damp * feedback;
      pos = (pos + 1) % buf.size();
      out[i] += y * 0.25;
    }
  }
  for (int a = 0; a < 2; ++a) {
    std::vector<double> buf(allDelay[a], 0.0);
    std::size_t pos = 0;
    for (double& v : out) {
      double b = buf[pos];
      double y = -v + b;
      buf[pos] = v + b * 0.5;
      pos = (pos + 1) % buf.size();
      v = y;
    }
  }
  for (std::size_t i = 0; i < tr.size(); ++i) tr.s[i] += out[i] * wet;
}

// Removes any DC, fades both ends with raised-cosine ramps so the sound
// starts and stops without a click, and scales it to the given peak level.
inline void finish(Track& tr, double peakDb, double fadeInMs = 3, double fadeOutMs = 25) {
  Biquad hp;
  hp.highpass(20, 0.707);
  for (double& v : tr.s) v = hp.run(v);
  const std::size_t n = tr.size();
  const std::size_t in = static_cast<std::size_t>(fadeInMs * kRate / 1000);
  const std::size_t out = static_cast<std::size_t>(fadeOutMs * kRate / 1000);
  std::vector<double> window(n, 1.0);
  for (std::size_t i = 0; i < in && i < n; ++i) {
    window[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / in);
  }
  for (std::size_t i = 0; i < out && i < n; ++i) {
    window[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / out);
  }
  double sum = 0, weight = 0;
  for (std::size_t i = 0; i < n; ++i) {
    tr.s[i] *= window[i];
    sum += tr.s[i];
    weight += window[i];
  }
  // Take out what DC is left in the shape of the window, so the ends stay at zero.
  const double offset = weight > 0 ? sum / weight : 0;
  for (std::size_t i = 0; i < n; ++i) tr.s[i] -= offset * window[i];
  double peak = 0;
  for (double v : tr.s) peak = std::max(peak, std::fabs(v));
  if (peak <= 0) return;
  double k = std::pow(10.0, peakDb / 20) / peak;
  for (double& v : tr.s) v *= k;
}

// The whole .wav file: RIFF header, 16-bit mono PCM at kRate.
inline std::vector<std::uint8_t> waveFile(const Track& tr) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(tr.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  auto text = [&](const char* s) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(s[i]));
  };
  auto u16 = [&](std::uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  text("RIFF");
  u32(36 + dataBytes);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  text("data");
  u32(dataBytes);
  for (double v : tr.s) {
    long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767);
    u16(static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(q))));
  }
  return out;
}

}  // namespace synth
