#include "platform/desktop/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "engine/content_path.hpp"
#include "engine/file_io.hpp"

namespace platform {

namespace {
#if defined(__linux__)
void quietSoundLibrary(const char*, int, const char*, int, const char*, ...) {}
#endif

// The sound library reports each failure of its probing on standard error (a dozen lines on a
// machine without sound); the app says what matters once instead. Its handler is set through the
// library itself, loaded here as SDL loads it, rather than by closing standard error, which the
// other threads write to meanwhile.
void silenceSoundLibrary() {
#if defined(__linux__)
  void* lib = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!lib) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (const auto set = reinterpret_cast<SetHandler>(::dlsym(lib, "snd_lib_error_set_handler"))) {
    set(quietSoundLibrary);
  }
  // Kept loaded, so the handler stays for SDL's use of it.
#endif
}
}  // namespace

SdlAudio::SdlAudio(std::filesystem::path tracks, Warn warn)
    : tracks_(std::move(tracks)), warn_(std::move(warn)) {}

void SdlAudio::open() {
  if (begun_) return;
  begun_ = true;
  const auto opening = [this] {
    silenceSoundLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error_ = SDL_GetError();
    } else if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
      error_ = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
      open_ = true;
    }
    opened_ = true;
  };
  try {
    // SDL keeps per-thread data (its error message) for a thread it did not make until that
    // thread hands it back.
    opening_ = std::thread([opening] {
      opening();
      SDL_TLSCleanup();
    });
  } catch (const std::system_error&) {
    opening();
  }
}

SdlAudio::~SdlAudio() {
  if (!begun_) return;
  settle(true);
  if (!open_) return;
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::settle(bool wait) {
  if (settled_ || (!wait && !opened_)) return;
  open();
  if (opening_.joinable()) opening_.join();
  settled_ = true;
  if (!open_) {
    warn_("no audio device; the app runs silent (" + error_ + ")");
    return;
  }
  setVolume(volume_);
  if (pending_) {
    const auto [track, loop] = *pending_;
    pending_.reset();
    play(track, loop);
  }
}

void SdlAudio::update() {
  settle(false);
}

bool SdlAudio::deviceOpen() {
  settle(true);
  return open_;
}

void SdlAudio::setVolume(float volume) {
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  settle(false);
  if (!settled_ || !open_) return;
  const int level = static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME));
  Mix_VolumeMusic(level);
  Mix_Volume(-1, level);
}

void SdlAudio::playTrack(const std::string& track, bool loop) {
  settle(false);
  if (!settled_) {
    pending_.emplace(track, loop);
    return;
  }
  play(track, loop);
}

void SdlAudio::play(const std::string& track, bool loop) {
  if (!open_) return;
  if (!engine::plainFileName(track)) {
    warn_("audio track \"" + track + "\" is not a file name of " + tracks_.string());
    return;
  }
  if (const auto file = engine::findTrack(tracks_, track); !file.empty()) {
    // Checked as every file from outside is (a pipe in its place would hold the mixer's open
    // forever) before the mixer opens it by name.
    engine::InputFile in;
    std::string error;
    if (!in.open(file, engine::file_cap::kMusic, error)) {
      warn_("cannot play " + error);
      return;
    }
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

int SdlAudio::mixerMusicVolume() {
  settle(true);
  return open_ ? Mix_VolumeMusic(-1) : -1;
}

bool SdlAudio::musicPlaying() {
  settle(true);
  return open_ && Mix_PlayingMusic() != 0;
}

}  // namespace platform
