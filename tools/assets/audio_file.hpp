#pragma once
// Writing interleaved stereo float samples: Ogg Vorbis for the app, WAV to listen and measure.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace assets {

// `quality` as libvorbisenc's VBR quality, -0.1 to 1. Tags are written as Vorbis comments.
// Throws std::runtime_error naming the file on failure.
void writeOggVorbis(const std::filesystem::path& file, const std::vector<float>& stereo, int rate,
                    float quality, const std::vector<std::pair<std::string, std::string>>& tags);

// 16-bit PCM.
void writeWav(const std::filesystem::path& file, const std::vector<float>& stereo, int rate);

}  // namespace assets
