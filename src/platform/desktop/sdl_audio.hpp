#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "engine/platform.hpp"
#include "platform/desktop/warn.hpp"

struct _Mix_Music;

namespace platform {

// The desktop's audio through SDL_mixer. The global volume applies to the music and to every
// channel. Tracks are files of the content's audio folder, NAME.ogg (or .wav, .mp3, .flac).
// Without an audio device the app runs silent, with one warning; the volume is kept all the same.
// The device opens on a thread of its own once open() is called (a tenth of a second of work,
// more where there is none), so the window's first frame waits for none of it: a track asked
// for meanwhile starts when the device is open, at the next call or update().
class SdlAudio : public engine::AudioOutput {
 public:
  SdlAudio(std::filesystem::path tracks, Warn warn = warnOnStderr);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void setVolume(float volume) override;
  float volume() const override { return volume_; }
  void playTrack(const std::string& track, bool loop) override;
  // Begins opening the device, on a thread of its own.
  void open();
  // Once the device has opened: applies the volume and plays the track asked for meanwhile.
  // Cheap until then; the host calls it every frame.
  void update();

  // These open the device if open() was not called, and wait for it to have opened (or failed).
  bool deviceOpen();
  // The mixer's music volume, 0 to 128; -1 without a device.
  int mixerMusicVolume();
  bool musicPlaying();

 private:
  void settle(bool wait);
  void play(const std::string& track, bool loop);

  std::filesystem::path tracks_;
  Warn warn_;
  std::thread opening_;
  std::atomic<bool> opened_{false};  // the thread is done, open_ and error_ are set
  std::string error_;
  bool open_ = false, settled_ = false, begun_ = false;
  float volume_ = 1.0f;
  std::optional<std::pair<std::string, bool>> pending_;  // a track asked for before the device
  _Mix_Music* music_ = nullptr;
};

}  // namespace platform
