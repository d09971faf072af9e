// The game's sound effects and tunes, synthesised: the instruments and the
// sounds made from them. The sound generator writes them out as files and
// sources at build time; the page, which carries no sounds, makes the same
// bytes itself once it has started.
#include "sound_bank.h"

#include <iterator>

#include "gen_audio.h"
#include "resources/wave_table.h"

namespace {

using namespace synth;

// --- Instruments -----------------------------------------------------------

std::function<double(double)> steady(double f) {
  return [f](double) { return f; };
}

// Soft FM bell: the modulator's index fades, so the attack is bright and the
// tail a pure tone.
void bell(Track& tr, double start, double len, double note, double amp, double ratio = 2.0,
          double index = 1.6, double decay = 0.35) {
  const double f = midiHz(note);
  // High notes get less modulation so their sidebands stay well below the
  // Nyquist frequency and the chime stays sweet rather than shrill.
  const double scale = std::pow(std::min(1.0, 500.0 / f), 2);
  Adsr env{0.004, decay, 0.0, decay};
  addVoice(tr, start, len, amp, env, steady(f), [ratio, index, scale](double ph, double t) {
    double i = (index * std::exp(-t / 0.12) + 0.15) * scale;
    return std::sin(ph + i * std::sin(ph * ratio));
  });
}

// Mellow lead: a few harmonics with a delayed vibrato.
void lead(Track& tr, double start, double len, double note, double amp, double glide = 0) {
  const double f = midiHz(note);
  Adsr env{0.03, 0.5, 0.75, 0.12};
  addVoice(
      tr, start, len, amp, env,
      [f, glide, len](double t) {
        double vib = 1 + 0.006 * std::sin(kTwoPi * 5.2 * t) * std::min(1.0, t / 0.3);
        double bend = std::pow(2.0, glide / 12 * std::min(1.0, t / std::max(0.01, len)));
        return f * vib * bend;
      },
      [f](double ph, double) {
        return harmonics(ph, f, {1.0, 0.42, 0.22, 0.1, 0.05});
      });
}

// Brass: a saw-like spectrum whose upper harmonics open with the envelope,
// with a small pitch scoop into each note.
void brass(Track& tr, double start, double len, double note, double amp) {
  const double f = midiHz(note);
  Adsr env{0.03, 0.25, 0.7, 0.15};
  addVoice(
      tr, start, len, amp, env, [f](double t) { return f * (1 - 0.015 * std::exp(-t / 0.03)); },
      [f, env, len](double ph, double t) {
        double e = env.at(t, len);
        double bright = 0.35 + 0.55 * e;
        double v = 0, a = 1;
        for (int k = 1; k <= 12 && f * k < 6000; ++k) {
          v += a / k * std::sin(ph * k);
          a *= bright;
        }
        return v;
      });
}

// Warm pad: three slightly detuned voices of a soft, lowpassed spectrum.
void pad(Track& tr, double start, double len, double note, double amp) {
  const double f = midiHz(note);
  Adsr env{0.12, 1.0, 0.8, 0.35};
  for (double detune : {-0.004, 0.0, 0.0045}) {
    double fd = f * (1 + detune);
    addVoice(tr, start, len, amp / 3, env, steady(fd), [fd](double ph, double) {
      return harmonics(ph, fd, {1.0, 0.35, 0.16, 0.08, 0.04}, 4000);
    });
  }
}

// Plucked bass: sine-rich low tone with a fading upper partial.
void bass(Track& tr, double start, double len, double note, double amp) {
  const double f = midiHz(note);
  Adsr env{0.006, 0.6, 0.45, 0.15};
  addVoice(tr, start, len, amp, env, steady(f), [](double ph, double t) {
    return std::sin(ph) + 0.35 * std::exp(-t / 0.15) * std::sin(2 * ph) + 0.12 * std::sin(3 * ph);
  });
}

// Soft timpani: a pitched thump that sinks a little.
void drum(Track& tr, double start, double f0, double amp, double decay = 0.35) {
  Adsr env{0.003, decay, 0.0, 0.05};
  addVoice(
      tr, start, 0.01, amp, env, [f0](double t) { return f0 * (1 + 0.5 * std::exp(-t / 0.03)); },
      [](double ph, double) { return std::sin(ph) + 0.2 * std::sin(2 * ph); });
}

// Filtered noise with a per-sample filter setting and gain, and a fixed
// lowpass after it that keeps the hiss out of the top octave.
void noise(Track& tr, double start, double len, std::uint32_t seed,
           const std::function<void(Biquad&, double)>& tune,
           const std::function<double(double)>& gain, double topHz = 7000) {
  Noise n(seed);
  Biquad bq, top;
  top.lowpass(topHz, 0.707);
  const std::size_t first = static_cast<std::size_t>(std::lround(start * kRate));
  const std::size_t count = static_cast<std::size_t>(len * kRate);
  for (std::size_t i = 0; i < count && first + i < tr.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    tune(bq, t);
    tr.s[first + i] += top.run(bq.run(n.next())) * gain(t);
  }
}

// --- The sounds --------------------------------------------------------------

// Title: a rising space fanfare in D minor that resolves on D major.
Track titleTune() {
  Track tr(4.7);
  const double s = 0.125;  // one sixteenth
  struct Bar {
    double at;
    int steps;
    std::vector<int> arp;
    std::vector<int> chord;
    int root;
  };
  const std::vector<Bar> bars = {
      {0.0, 8, {62, 65, 69, 74, 69, 65, 62, 65}, {50, 53, 57}, 38},
      {1.0, 8, {58, 62, 65, 70, 65, 62, 58, 62}, {46, 50, 53}, 34},
      {2.0, 4, {60, 64, 67, 72}, {48, 52, 55}, 36},
      {2.5, 4, {57, 61, 64, 69}, {45, 49, 52}, 33},
  };
  for (const Bar& b : bars) {
    for (int i = 0; i < b.steps; ++i) bell(tr, b.at + i * s, s, b.arp[i], 0.16, 2.0, 1.4, 0.18);
    for (int n : b.chord) pad(tr, b.at, b.steps * s - 0.02, n, 0.12);
    bass(tr, b.at, b.steps * s - 0.03, b.root, 0.4);
  }
  // The melody over the arpeggio.
  struct Note {
    double at, len;
    int note;
  };
  const Note melody[] = {{0.0, 0.45, 69},  {0.5, 0.45, 74}, {1.0, 0.45, 77}, {1.5, 0.22, 74},
                         {1.75, 0.22, 77}, {2.0, 0.45, 79}, {2.5, 0.45, 76}, {3.0, 1.25, 78}};
  for (const Note& n : melody) lead(tr, n.at, n.len, n.note, 0.2);
  // Resolution: D major with a sparkle rising through it.
  for (int n : {50, 54, 57, 62}) pad(tr, 3.0, 1.2, n, 0.13);
  bass(tr, 3.0, 1.2, 38, 0.45);
  const int sparkle[] = {74, 78, 81, 86};
  for (int i = 0; i < 4; ++i) bell(tr, 3.0 + i * 0.07, 0.1, sparkle[i], 0.1, 2.0, 1.0, 0.45);
  drum(tr, 0.0, 70, 0.35);
  drum(tr, 2.5, 62, 0.25, 0.25);
  drum(tr, 3.0, 70, 0.45, 0.5);
  reverb(tr, 0.28);
  finish(tr, -3.0, 3, 250);
  return tr;
}

// Wall bounce: a soft wooden bonk.
Track bounce() {
  Track tr(0.25);
  Adsr env{0.002, 0.05, 0.0, 0.04};
  addVoice(
      tr, 0, 0.02, 1.0, env, [](double t) { return 190 + 250 * std::exp(-t / 0.018); },
      [](double ph, double) {
        return std::sin(ph) + 0.22 * std::sin(2 * ph) + 0.06 * std::sin(3 * ph);
      });
  Adsr thump{0.002, 0.035, 0.0, 0.03};
  addVoice(tr, 0, 0.01, 0.5, thump, steady(95), [](double ph, double) { return std::sin(ph); });
  finish(tr, -6.0, 1.5, 40);
  return tr;
}

// Game over: a slow, falling phrase in A minor sinking to a low A.
Track gameOver() {
  Track tr(4.0);
  struct Note {
    double at, len;
    int note;
    double glide;
  };
  const Note melody[] = {{0.0, 0.42, 76, 0},  {0.45, 0.42, 74, 0}, {0.9, 0.42, 72, 0},
                         {1.35, 0.42, 71, 0}, {1.8, 0.55, 69, 0},  {2.4, 0.28, 64, 0},
                         {2.7, 1.0, 57, -1}};
  for (const Note& n : melody) lead(tr, n.at, n.len, n.note, 0.26, n.glide);
  for (int n : {45, 48, 52}) pad(tr, 0.0, 1.75, n, 0.13);
  // A minor, F, E, A minor: the melody's fall ends on the home chord, low.
  for (int n : {41, 45, 48}) pad(tr, 1.8, 0.55, n, 0.13);
  for (int n : {40, 44, 47}) pad(tr, 2.4, 0.27, n, 0.13);
  for (int n : {33, 40, 45}) pad(tr, 2.7, 0.9, n, 0.15);
  bass(tr, 0.0, 1.75, 33, 0.35);
  bass(tr, 1.8, 0.55, 29, 0.35);
  bass(tr, 2.4, 0.27, 28, 0.35);
  bass(tr, 2.7, 0.9, 33, 0.4);
  drum(tr, 2.7, 55, 0.4, 0.6);
  reverb(tr, 0.32);
  finish(tr, -3.0, 3, 300);
  return tr;
}

// Spare effect: a glittering shimmer of high pentatonic chimes.
Track shimmer() {
  Track tr(2.0);
  Noise pick(158);
  const int scale[] = {81, 83, 86, 88, 90, 93, 95, 98};
  for (int i = 0; i < 18; ++i) {
    double at = 0.05 + 1.25 * (i / 18.0) + 0.04 * pick.next();
    int note = scale[static_cast<int>((pick.next() * 0.5 + 0.5) * 7.99)];
    bell(tr, std::max(0.0, at), 0.05, note, 0.12, 3.0, 0.6, 0.3);
  }
  for (int n : {69, 76, 81}) pad(tr, 0.0, 1.3, n, 0.07);
  reverb(tr, 0.45, 0.84);
  finish(tr, -4.0, 20, 300);
  return tr;
}

// Nuke: a deep detonation, a falling boom over a long rumble.
Track detonation() {
  Track tr(3.3);
  Adsr boomEnv{0.006, 0.7, 0.0, 0.4};
  addVoice(
      tr, 0, 0.1, 1.0, boomEnv, [](double t) { return 36 + 72 * std::exp(-t / 0.16); },
      [](double ph, double) { return std::sin(ph) + 0.3 * std::sin(2 * ph); });
  noise(
      tr, 0, 3.3, 159, [](Biquad& b, double t) { b.lowpass(110 + 700 * std::exp(-t / 0.35), 0.8); },
      [](double t) {
        double wobble = 1 + 0.3 * std::sin(kTwoPi * 3.1 * t) * std::sin(kTwoPi * 0.7 * t);
        return 1.4 * std::min(1.0, t / 0.012) * std::exp(-t / 0.9) * wobble;
      });
  noise(
      tr, 0, 0.2, 1590, [](Biquad& b, double) { b.bandpass(1100, 0.7); },
      [](double t) { return 0.5 * std::min(1.0, t / 0.002) * std::exp(-t / 0.03); });
  finish(tr, -2.0, 2, 400);
  return tr;
}

// Capsule pick-up: a bright chime rising through a major triad.
Track pickup() {
  Track tr(0.3);
  const int notes[] = {84, 88, 91};
  for (int i = 0; i < 3; ++i) bell(tr, i * 0.06, 0.04, notes[i], 0.3, 2.0, 1.0, 0.07);
  finish(tr, -6.0, 2, 40);
  return tr;
}

// Sling release: a plucked low elastic whose pitch drops as it snaps back.
Track twang() {
  Track tr(0.2);
  const std::size_t n = tr.size();
  double phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double f = 92 * (1 + 0.4 * std::exp(-t / 0.025));
    double v = 0;
    for (int k = 1; k <= 14; ++k) {
      v += std::pow(k, -1.1) * std::exp(-t * (10 + 7.0 * k)) * std::sin(phase * k + 0.3 * k);
    }
    tr.s[i] = v * std::min(1.0, t / 0.002);
    phase += kTwoPi * f / kRate;
  }
  noise(
      tr, 0, 0.01, 161, [](Biquad& b, double) { b.lowpass(2500, 0.7); },
      [](double t) { return 0.6 * std::exp(-t / 0.002); });
  finish(tr, -4.0, 1, 30);
  return tr;
}

// New high score: a short, triumphant brass call in C major.
Track highScore() {
  Track tr(1.9);
  brass(tr, 0.0, 0.1, 67, 0.22);
  brass(tr, 0.14, 0.1, 67, 0.22);
  brass(tr, 0.28, 0.1, 67, 0.22);
  brass(tr, 0.42, 0.4, 72, 0.26);
  brass(tr, 0.86, 0.16, 76, 0.24);
  for (int n : {79, 76, 72, 64}) brass(tr, 1.05, 0.55, n, 0.16);
  bass(tr, 0.42, 0.4, 36, 0.35);
  bass(tr, 1.05, 0.55, 36, 0.4);
  drum(tr, 0.42, 65, 0.3, 0.25);
  drum(tr, 1.05, 65, 0.4, 0.45);
  reverb(tr, 0.22);
  finish(tr, -3.0, 2, 200);
  return tr;
}

// Hit: a crisp burst of noise on a small click and thump.
Track hit() {
  Track tr(0.28);
  noise(
      tr, 0, 0.28, 163,
      [](Biquad& b, double t) { b.bandpass(2600 - 1200 * std::min(1.0, t / 0.1), 0.8); },
      [](double t) { return 1.2 * std::min(1.0, t / 0.001) * std::exp(-t / 0.035); }, 5000);
  noise(
      tr, 0, 0.28, 1630, [](Biquad& b, double) { b.lowpass(1400, 0.7); },
      [](double t) { return 0.5 * std::min(1.0, t / 0.002) * std::exp(-t / 0.07); });
  Adsr click{0.0008, 0.004, 0.0, 0.003};
  addVoice(tr, 0, 0.002, 0.35, click, steady(1800), [](double ph, double) { return std::sin(ph); });
  Adsr body{0.002, 0.05, 0.0, 0.03};
  addVoice(
      tr, 0, 0.01, 0.55, body, [](double t) { return 110 + 70 * std::exp(-t / 0.02); },
      [](double ph, double) { return std::sin(ph); });
  finish(tr, -3.0, 1, 40);
  return tr;
}

// Explosion: a bigger blast whose noise darkens as it dies away.
Track explosion() {
  Track tr(0.9);
  noise(
      tr, 0, 0.9, 164,
      [](Biquad& b, double t) { b.lowpass(260 + 3600 * std::exp(-t / 0.1), 0.75); },
      [](double t) { return std::min(1.0, t / 0.003) * std::exp(-t / 0.24); });
  Adsr boomEnv{0.003, 0.28, 0.0, 0.1};
  addVoice(
      tr, 0, 0.05, 0.7, boomEnv, [](double t) { return 42 + 45 * std::exp(-t / 0.08); },
      [](double ph, double) { return std::sin(ph) + 0.25 * std::sin(2 * ph); });
  // Crackle: a few short grains of brighter noise in the tail.
  const double grains[] = {0.09, 0.15, 0.23, 0.31, 0.42};
  for (double g : grains) {
    noise(
        tr, g, 0.03, 1640 + static_cast<std::uint32_t>(g * 100),
        [](Biquad& b, double) { b.bandpass(1500, 1.2); },
        [g](double t) { return 0.35 * std::exp(-g / 0.3) * std::sin(kPi * t / 0.03); });
  }
  finish(tr, -2.0, 1, 120);
  return tr;
}

// Freezer hit: glassy pings tumbling down over a breath of frost.
Track freeze() {
  Track tr(0.35);
  const int notes[] = {105, 102, 100, 98, 95, 93};
  for (int i = 0; i < 6; ++i) bell(tr, i * 0.035, 0.02, notes[i] - 12, 0.18, 2.76, 0.5, 0.07);
  noise(
      tr, 0, 0.35, 166, [](Biquad& b, double) { b.bandpass(4200, 2.0); },
      [](double t) { return 0.05 * std::sin(kPi * std::min(1.0, t / 0.3)); }, 6000);
  reverb(tr, 0.25, 0.7);
  finish(tr, -6.0, 2, 50);
  return tr;
}

// Arrival signal: a two-tone beacon, high-low-high-low.
Track beacon() {
  Track tr(0.9);
  const double tones[] = {988, 740, 988, 740};
  for (int i = 0; i < 4; ++i) {
    double f = tones[i];
    Adsr env{0.01, 0.5, 0.8, 0.03};
    addVoice(
        tr, i * 0.22, 0.17, 0.3, env,
        [f](double t) { return f * (1 + 0.004 * std::sin(kTwoPi * 9 * t)); },
        [](double ph, double) {
          return std::sin(ph) + 0.12 * std::sin(2 * ph) + 0.2 * std::sin(3 * ph);
        });
  }
  reverb(tr, 0.18, 0.6);
  finish(tr, -9.0, 2, 40);
  return tr;
}

// Power tab sliding out: an airy swoosh that rises and settles.
Track slide() {
  Track tr(0.4);
  const double len = 0.4;
  noise(
      tr, 0, len, 168,
      [len](Biquad& b, double t) {
        double s = std::sin(kPi * t / len);
        b.bandpass(450 + 1900 * s * s, 2.2);
      },
      [len](double t) { return std::pow(std::sin(kPi * t / len), 1.5); }, 4500);
  Adsr env{0.08, 1.0, 1.0, 0.05};
  addVoice(
      tr, 0, 0.3, 0.08, env, [len](double t) { return 200 + 320 * t / len; },
      [](double ph, double) { return std::sin(ph); });
  finish(tr, -5.0, 5, 40);
  return tr;
}

// Time warp: a metallic tone bending down and up, its wobble widening.
Track warp() {
  Track tr(1.5);
  const double len = 1.25;
  for (double detune : {0.0, 0.006}) {
    Adsr env{0.06, 1.0, 1.0, 0.08};
    addVoice(
        tr, 0, len, 0.3, env,
        [detune](double t) {
          double bend = 1.2 * std::sin(kTwoPi * t / 1.5 + kPi);
          double wobble = 0.12 * std::min(1.0, t / 1.2) * std::sin(kTwoPi * 7 * t);
          return 260 * (1 + detune) * std::pow(2.0, bend + wobble);
        },
        [](double ph, double t) { return std::sin(ph + (0.6 + 0.6 * t) * std::sin(1.5 * ph)); });
  }
  // Soften the brightest partials of the frequency modulation.
  Biquad lp;
  lp.lowpass(3000, 0.7);
  for (double& v : tr.s) v = lp.run(v);
  reverb(tr, 0.2, 0.7);
  finish(tr, -4.0, 10, 120);
  return tr;
}

// Every sound by its id, in id order.
struct Sound {
  int id;
  Track (*make)();
};
// The ids are the game's (wave_table.h), but for the one wave built in that
// nothing in the game asks for.
constexpr int kUnaskedShimmer = 158;
const Sound kSounds[] = {
    {SOUND_TITLE, titleTune},     {SOUND_BOUNCE, bounce},         {SOUND_GAME_OVER, gameOver},
    {kUnaskedShimmer, shimmer},   {SOUND_DETONATION, detonation}, {SOUND_PICKUP, pickup},
    {SOUND_LAUNCH, twang},        {SOUND_HIGH_SCORE, highScore},  {SOUND_HIT, hit},
    {SOUND_EXPLOSION, explosion}, {SOUND_FREEZE, freeze},         {SOUND_CAPSULE_ARRIVES, beacon},
    {SOUND_TAB_ARRIVES, slide},   {SOUND_TIMEWARP, warp}};

}  // namespace

int soundCount() {
  return static_cast<int>(std::size(kSounds));
}

SynthesisedWave synthesiseWave(int index) {
  const Sound& s = kSounds[index];
  return {s.id, waveFile(s.make())};
}

std::vector<SynthesisedWave> synthesiseWaves() {
  std::vector<SynthesisedWave> waves;
  for (int i = 0; i < soundCount(); ++i) waves.push_back(synthesiseWave(i));
  return waves;
}
