#include "music.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "noise.hpp"

namespace assets {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// One cycle of a waveform, read with linear interpolation.
class Wavetable {
 public:
  template <class Fn>
  explicit Wavetable(Fn&& shape) {
    for (std::size_t i = 0; i <= kSize; ++i)
      table_[i] = static_cast<float>(shape(kTau * static_cast<double>(i) / kSize));
  }
  float at(double phase) const {  // phase in cycles
    const double p = (phase - std::floor(phase)) * kSize;
    const auto i = static_cast<std::size_t>(p);
    const float f = static_cast<float>(p - static_cast<double>(i));
    return table_[i] + f * (table_[i + 1] - table_[i]);
  }

 private:
  static constexpr std::size_t kSize = 4096;
  std::array<float, kSize + 1> table_{};
};

const Wavetable& sineTable() {
  static const Wavetable t([](double a) { return std::sin(a); });
  return t;
}

// A triangle of five odd harmonics: soft, with none above the hearing of the filter.
const Wavetable& triangleTable() {
  static const Wavetable t([](double a) {
    double s = 0;
    for (int k = 0; k < 5; ++k) {
      const int n = 2 * k + 1;
      s += (k % 2 ? -1.0 : 1.0) * std::sin(n * a) / (n * n);
    }
    return s * 8.0 / (std::numbers::pi * std::numbers::pi);
  });
  return t;
}

double hz(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// i9, IV 6/9, VII maj9, v11 of D Dorian: D F A C E / G B D E A / C G B D E / A E G C D.
constexpr std::array<std::array<int, 5>, 4> kProgression = {
    {{50, 57, 60, 64, 65}, {55, 59, 62, 64, 69}, {48, 55, 59, 62, 64}, {45, 52, 55, 60, 62}}};
constexpr std::array<int, 5> kPentatonic = {2, 5, 7, 9, 0};  // D F G A C, as pitch classes

struct Bus {
  std::vector<float> left, right;
  explicit Bus(std::size_t n) : left(n, 0.0f), right(n, 0.0f) {}
  void add(std::size_t i, double l, double r) {
    left[i] += static_cast<float>(l);
    right[i] += static_cast<float>(r);
  }
};

// Eight damped combs in parallel, then four allpasses in series, per channel; the right
// channel's delays are a little longer, which spreads the sound across the stereo field. Each
// comb's length sways slowly by a few dozen samples: a held tone would otherwise ring up only
// the combs it happens to fit, and one side would sound louder than the other for as long as
// it is held. Every sway repeats a whole number of times per loop.
class Reverb {
 public:
  Reverb(int rate, int spread, double phase) {
    static constexpr std::array<int, 8> combs = {1433, 1601, 1867, 2053, 2251, 2399, 2617, 2767};
    static constexpr std::array<int, 4> passes = {601, 467, 311, 199};
    const double scale = rate / 44100.0;
    for (std::size_t i = 0; i < combs.size(); ++i) {
      combs_.push_back(Line((combs[i] + spread) * scale, kSway * scale));
      sways_.push_back({static_cast<double>(5 + 2 * i), phase + 0.37 * static_cast<double>(i)});
    }
    for (int d : passes) passes_.push_back(Line((d + spread) * scale, 0.0));
  }
  // `loopPhase`: how far through the loop this sample lies, 0 to 1.
  float process(float in, double loopPhase, const Wavetable& sine) {
    float out = 0;
    for (std::size_t i = 0; i < combs_.size(); ++i) {
      Line& c = combs_[i];
      const double sway = sine.at(sways_[i].times * loopPhase + sways_[i].phase);
      const float y = c.read(sway);
      c.damp = y * 0.7f + c.damp * 0.3f;
      c.write(in + c.damp * 0.86f);
      out += y;
    }
    out *= 0.125f;
    for (auto& a : passes_) {
      const float y = a.read(0.0);
      a.write(out + y * 0.5f);
      out = y - out * 0.5f;
    }
    return out;
  }

 private:
  static constexpr double kSway = 30.0;  // samples each way
  struct Line {
    std::vector<float> buffer;
    double delay, depth;
    std::size_t pos = 0;
    float damp = 0;
    Line(double d, double sway)
        : buffer(static_cast<std::size_t>(d + sway) + 2, 0.0f), delay(d), depth(sway) {}
    // The sample `delay + sway * depth` behind the write position, interpolated.
    float read(double sway) const {
      const double back = delay + sway * depth;
      const auto whole = static_cast<std::size_t>(back);
      const float frac = static_cast<float>(back - static_cast<double>(whole));
      const std::size_t size = buffer.size();
      std::size_t i = pos >= whole ? pos - whole : pos + size - whole;
      const float a = buffer[i];
      const float b = buffer[i == 0 ? size - 1 : i - 1];
      return a + frac * (b - a);
    }
    void write(float v) {
      if (++pos == buffer.size()) pos = 0;
      buffer[pos] = v;
    }
  };
  struct Sway {
    double times, phase;
  };
  std::vector<Line> combs_, passes_;
  std::vector<Sway> sways_;
};

// Chamberlin state-variable low-pass: cheap, and stable at the low cut-offs used here.
struct LowPass {
  double low = 0, band = 0;
  double process(double in, double f, double damping) {
    low += f * band;
    const double high = in - low - damping * band;
    band += f * high;
    return low;
  }
};

}  // namespace

std::vector<float> renderAmbience(const MusicSettings& s) {
  const double rate = s.sampleRate;
  const std::size_t n = static_cast<std::size_t>(std::llround(s.seconds * rate));
  const double loop = static_cast<double>(n) / rate;
  const double chord = loop / kProgression.size();
  const double fade = std::min(8.0, 0.45 * chord);
  Rng rng(s.seed);
  const Wavetable& sine = sineTable();
  const Wavetable& triangle = triangleTable();
  Bus pads(n), drone(n), rest(n);
  // A swell that repeats `times` per loop, 0 to 1, so that every modulation closes on itself.
  const auto swell = [loop, &sine](double t, double times, double phase) {
    return 0.5 - 0.5 * sine.at(times * t / loop + phase + 0.25);  // a cosine
  };

  // Pads: each chord from a little before its quarter to a little after, fading into the next
  // with sine-squared ramps whose sum stays one. The last fades into the first across the loop.
  for (std::size_t k = 0; k < kProgression.size(); ++k) {
    const double start = static_cast<double>(k) * chord - fade / 2;
    const auto frames = static_cast<std::size_t>((chord + fade) * rate);
    const auto first = static_cast<std::size_t>(std::llround((start + loop) * rate)) % n;
    struct Voice {
      std::array<double, 3> hz, left, right;
      double gain, times, phase;
    };
    std::vector<Voice> voices;
    for (std::size_t v = 0; v < kProgression[k].size(); ++v) {
      const int midi = kProgression[k][v];
      Voice voice{};
      const std::array<double, 3> cents = {-6.0 + rng.uniform(-1, 1), rng.uniform(-1, 1),
                                           5.0 + rng.uniform(-1, 1)};
      const std::array<double, 3> pans = {v % 2 ? 0.75 : 0.25, 0.5, v % 2 ? 0.25 : 0.75};
      for (std::size_t o = 0; o < 3; ++o) {
        voice.hz[o] = hz(midi) * std::pow(2.0, cents[o] / 1200.0);
        voice.left[o] = std::cos(pans[o] * std::numbers::pi / 2) / 3.0;
        voice.right[o] = std::sin(pans[o] * std::numbers::pi / 2) / 3.0;
      }
      voice.gain = 0.16 * (midi < 52 ? 1.2 : 1.0);
      voice.times = std::array<double, 4>{2, 3, 4, 6}[v % 4];
      voice.phase = rng.uniform();
      voices.push_back(voice);
    }
    for (std::size_t i = 0; i < frames; ++i) {
      const double x = static_cast<double>(i) / rate;
      const double in = std::sin(0.5 * std::numbers::pi * std::min(1.0, x / fade));
      const double out =
          std::sin(0.5 * std::numbers::pi * std::min(1.0, (chord + fade - x) / fade));
      const double env = in * in * out * out;
      const std::size_t j = (first + i) % n;
      const double t = static_cast<double>(j) / rate;
      double l = 0, r = 0;
      for (const Voice& voice : voices) {
        const double a = voice.gain * env * (0.75 + 0.25 * swell(t, voice.times, voice.phase));
        for (std::size_t o = 0; o < 3; ++o) {
          const double cycles = voice.hz[o] * x;
          const double wave = a * (0.6 * sine.at(cycles) + 0.4 * triangle.at(cycles));
          l += wave * voice.left[o];
          r += wave * voice.right[o];
        }
      }
      pads.add(j, l, r);
    }
  }

  // Drone: D and A low down, each a whole number of cycles per loop; left and right differ by
  // one cycle per loop, so the drone turns slowly across the field.
  for (const auto& [midi, gain] : {std::pair{38, 0.12}, std::pair{45, 0.06}}) {
    const double cycles = std::round(hz(midi) * loop);
    for (std::size_t j = 0; j < n; ++j) {
      const double t = static_cast<double>(j) / rate;
      const double a = gain * (0.6 + 0.4 * swell(t, 2, 0.1));
      const double l = sine.at(cycles * t / loop) + 0.2 * sine.at(2 * cycles * t / loop);
      const double r =
          sine.at((cycles + 1) * t / loop) + 0.2 * sine.at(2 * (cycles + 1) * t / loop);
      drone.add(j, a * l, a * r);
    }
  }

  // Bells: a few soft strikes, each on a tone of the sounding chord that the pentatonic
  // holds, high up; their decay runs on past the loop's end into its start.
  const int bells = std::max(1, static_cast<int>(loop / 6.0));
  for (int b = 0; b < bells; ++b) {
    const double at = (b + rng.uniform(0.1, 0.9)) * loop / bells;
    const auto& tones = kProgression[static_cast<std::size_t>(at / chord) % kProgression.size()];
    std::vector<int> fitting;
    for (int m : tones) {
      if (std::find(kPentatonic.begin(), kPentatonic.end(), m % 12) != kPentatonic.end()) {
        fitting.push_back(m);
      }
    }
    const int midi = fitting[rng.next() % fitting.size()] + (rng.uniform() < 0.5 ? 12 : 24);
    // Strikes alternate sides, so that neither side is the louder over the loop.
    const double pan = 0.5 + (b % 2 ? 0.3 : -0.3) * rng.uniform(0.3, 1.0);
    const double f = hz(midi), gain = rng.uniform(0.05, 0.09);
    const auto first = static_cast<std::size_t>(at * rate) % n;
    const auto frames = std::min(n, static_cast<std::size_t>(7.0 * rate));
    for (std::size_t i = 0; i < frames; ++i) {
      const double x = static_cast<double>(i) / rate;
      const double env =
          std::min(1.0, x / 0.02) * std::exp(-x / 1.6) * std::min(1.0, (7.0 - x) / 0.5);
      const double wave = sine.at(f * x) + 0.3 * std::exp(-x / 0.5) * sine.at(2.76 * f * x) +
                          0.1 * std::exp(-x / 0.25) * sine.at(5.4 * f * x);
      const double a = gain * env * wave;
      rest.add((first + i) % n, a * std::cos(pan * std::numbers::pi / 2),
               a * std::sin(pan * std::numbers::pi / 2));
    }
  }

  // Noise for the breath, drawn once for the loop so that it repeats with it.
  std::vector<float> noise(n);
  for (auto& v : noise) v = static_cast<float>(rng.uniform(-1.0, 1.0));

  // Filter, breath and reverb from a while before the loop's end, round to the end again: what
  // rings on from the end reaches the start. The reverb dies away by 60 dB in about two
  // seconds, so twelve seconds' run-up leaves nothing of the silence before it. The drone stays out
  // of the reverb: a steady low tone would ring up whichever combs it happens to fit, louder on one
  // side than the other.
  std::vector<float> out(2 * n);  // interleaved stereo frames of the loop
  Reverb left(s.sampleRate, 0, 0.0), right(s.sampleRate, 23, 0.5);
  LowPass padL, padR, breathL, breathR;
  const std::size_t predelay = static_cast<std::size_t>(0.03 * rate);
  std::vector<float> wetIn(predelay + 1, 0.0f);
  std::size_t wetPos = 0;
  double sendLow = 0;
  const std::size_t runUp = std::min(n, static_cast<std::size_t>(12.0 * rate));
  for (std::size_t k = n - runUp; k < 2 * n; ++k) {
    const std::size_t j = k % n;
    const double t = static_cast<double>(j) / rate;
    const double cutoff = 480.0 + 1300.0 * swell(t, 4, 0.0) * (0.7 + 0.3 * swell(t, 3, 0.25));
    const double f = 2.0 * std::sin(std::numbers::pi * cutoff / rate);
    const double l = padL.process(pads.left[j], f, 1.2);
    const double r = padR.process(pads.right[j], f, 1.2);
    const double fb = 2.0 * std::sin(std::numbers::pi * 700.0 / rate);
    const double breath = 0.05 * swell(t, 3, 0.6);
    const double nl = breath * breathL.process(noise[j], fb, 1.6);
    const double nr = breath * breathR.process(noise[(j + n / 2) % n], fb, 1.6);
    const double sl = l + rest.left[j] + nl, sr = r + rest.right[j] + nr;
    const double dl = sl + drone.left[j], dr = sr + drone.right[j];
    // Below some 150 Hz the room would only boom.
    const double mono = 0.5 * (sl + sr);
    sendLow += 0.021 * (mono - sendLow);
    const float send = wetIn[wetPos];
    wetIn[wetPos] = static_cast<float>(mono - sendLow);
    wetPos = (wetPos + 1) % wetIn.size();
    const double wl = left.process(send, t / loop, sine), wr = right.process(send, t / loop, sine);
    if (k >= n) {
      out[2 * j] = static_cast<float>(0.7 * dl + 0.5 * wl);
      out[2 * j + 1] = static_cast<float>(0.7 * dr + 0.5 * wr);
    }
  }
  float peak = 1e-9f;
  for (float v : out) peak = std::max(peak, std::abs(v));
  const float scale = static_cast<float>(s.peak) / peak;
  for (float& v : out) v *= scale;
  return out;
}

}  // namespace assets
