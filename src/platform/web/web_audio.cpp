#include "platform/web/web_audio.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/file_io.hpp"
#include "platform/web/browser.hpp"

namespace platform {

namespace {
constexpr const char* kTrackExtensions[] = {".ogg", ".wav", ".mp3", ".flac"};

// Track names come from scene content; they name a file of the music folder and nothing else.
bool plainName(const std::string& track) {
  return !track.empty() && track.find('/') == std::string::npos && track != "." && track != "..";
}
}  // namespace

WebAudio::WebAudio(std::filesystem::path tracks, Warn warn)
    : tracks_(std::move(tracks)), warn_(std::move(warn)) {
  orrery_audio_init();
}

void WebAudio::setVolume(float volume) {
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  orrery_audio_set_volume(volume_);
}

void WebAudio::playTrack(const std::string& track, bool loop) {
  if (!plainName(track)) {
    warn_("audio track \"" + track + "\" is not a file name of " + tracks_.string());
    return;
  }
  for (const char* ext : kTrackExtensions) {
    const auto file = tracks_ / (track + ext);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!engine::readFile(file, engine::file_cap::kMusic, bytes, error)) {
      warn_("cannot play " + error);
      return;
    }
    orrery_audio_play(bytes.data(), bytes.size(), loop ? 1 : 0);
    return;
  }
  warn_("no audio file for track \"" + track + "\" in " + tracks_.string());
}

}  // namespace platform
