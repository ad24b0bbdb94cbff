#pragma once

#include <filesystem>
#include <string>

#include "engine/platform.hpp"
#include "platform/desktop/warn.hpp"

namespace platform {

// The browser's audio through Web Audio: a track is a file of the music folder (NAME.ogg, or
// .wav, .mp3, .flac) decoded by the browser and looped through one gain node, the global
// volume. Browsers start sound only after a gesture of the reader, so a track asked for before
// the first click or key waits for it; the volume is kept all the same.
class WebAudio : public engine::AudioOutput {
 public:
  WebAudio(std::filesystem::path tracks, Warn warn = warnOnStderr);

  void setVolume(float volume) override;
  float volume() const override { return volume_; }
  void playTrack(const std::string& track, bool loop) override;

 private:
  std::filesystem::path tracks_;
  Warn warn_;
  float volume_ = 1.0f;
};

}  // namespace platform
