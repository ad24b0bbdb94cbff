#pragma once

#include <filesystem>
#include <string>

#include "engine/platform.hpp"
#include "platform/desktop/warn.hpp"

struct _Mix_Music;

namespace platform {

// The desktop's audio through SDL_mixer. The global volume applies to the music and to every
// channel. Tracks are files of the content's audio folder, NAME.ogg (or .wav, .mp3, .flac).
// Without an audio device the app runs silent, with one warning; the volume is kept all the same.
class SdlAudio : public engine::AudioOutput {
 public:
  SdlAudio(std::filesystem::path tracks, Warn warn = warnOnStderr);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void setVolume(float volume) override;
  float volume() const override { return volume_; }
  void playTrack(const std::string& track, bool loop) override;

  bool deviceOpen() const { return open_; }
  // The mixer's music volume, 0 to 128; -1 without a device.
  int mixerMusicVolume() const;
  bool musicPlaying() const;

 private:
  std::filesystem::path tracks_;
  Warn warn_;
  bool open_ = false;
  float volume_ = 1.0f;
  _Mix_Music* music_ = nullptr;
};

}  // namespace platform
