#include "platform/desktop/sdl_audio.hpp"

#include "platform/desktop/quiet_stderr.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {
constexpr const char* kTrackExtensions[] = {".ogg", ".wav", ".mp3", ".flac"};

// Track names come from scene content; they name a file of the audio folder and nothing else.
bool plainName(const std::string& track) {
  return !track.empty() && track.find('/') == std::string::npos && track != "." && track != "..";
}
}  // namespace

SdlAudio::SdlAudio(std::filesystem::path tracks, Warn warn)
    : tracks_(std::move(tracks)), warn_(std::move(warn)) {
  std::string error;
  {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
    } else if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
      error = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
      open_ = true;
    }
  }
  if (!open_) warn_("no audio device; the app runs silent (" + error + ")");
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::setVolume(float volume) {
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (!open_) return;
  const int level = static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME));
  Mix_VolumeMusic(level);
  Mix_Volume(-1, level);
}

void SdlAudio::playTrack(const std::string& track, bool loop) {
  if (!open_) return;
  if (!plainName(track)) {
    warn_("audio track \"" + track + "\" is not a file name of " + tracks_.string());
    return;
  }
  for (const char* ext : kTrackExtensions) {
    const auto file = tracks_ / (track + ext);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    Mix_Music* music = Mix_LoadMUS(file.c_str());
    if (!music) {
      warn_("cannot play " + file.string() + ": " + Mix_GetError());
      return;
    }
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = music;
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0)
      warn_("cannot play " + file.string() + ": " + Mix_GetError());
    return;
  }
  warn_("no audio file for track \"" + track + "\" in " + tracks_.string());
}

int SdlAudio::mixerMusicVolume() const {
  return open_ ? Mix_VolumeMusic(-1) : -1;
}

bool SdlAudio::musicPlaying() const {
  return open_ && Mix_PlayingMusic() != 0;
}

}  // namespace platform
