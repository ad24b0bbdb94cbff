#pragma once
// The background music, composed in code: slow pads on a four-chord progression in D Dorian,
// a low drone, sparse bell tones from the minor pentatonic, a breath of filtered noise, and a
// stereo reverb of our own. It is made as one period of a loop: every chord, note and swell is
// placed modulo the loop's length, and the filter and reverb run on from the loop's end into
// its start so that their tails carry over. Played on repeat it has no seam.

#include <cstdint>
#include <vector>

namespace assets {

struct MusicSettings {
  int sampleRate = 44100;
  double seconds = 72.0;  // four chords of a quarter each
  std::uint64_t seed = 0x5350414345ull;
  double peak = 0.7;  // the loudest sample, below full scale
};

// Interleaved stereo, exactly round(seconds * sampleRate) frames.
std::vector<float> renderAmbience(const MusicSettings& settings);

}  // namespace assets
