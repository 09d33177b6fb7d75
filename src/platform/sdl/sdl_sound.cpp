// Sound cues on a thread of their own, so that PlaySoundFile never waits for
// a file or for the audio device. The device is opened on the first cue and
// closed again after a few seconds of silence, so an idle game mixes nothing.
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/screen_services.h"
#include "platform/sdl/sdl_backend.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kCloseAfterSilence = std::chrono::seconds(3);
constexpr auto kRetryOpenAfter = std::chrono::seconds(3);
// Waiting cues beyond this are dropped: they could only pile up if the device
// hung, and a late cue is worse than none.
constexpr size_t kMaxWaitingCues = 16;

struct PlayingCue {
  int channel;
  Mix_Chunk* chunk;
};

// THREADING: `requests`, `stopping` and `channelFinished` are shared under
// `lock` (the game thread adds requests, the mixer's callback reports
// finished channels); the rest belongs to the sound thread.
struct SoundState {
  std::mutex lock;
  std::condition_variable wake;
  std::deque<std::string> requests;
  bool stopping = false;
  bool channelFinished = false;

  std::thread thread;
  bool deviceOpen = false;
  bool openFailed = false;
  Clock::time_point lastOpenFailure;
  Clock::time_point silentSince;
  std::vector<PlayingCue> playing;
};
SoundState sound;

void OnChannelFinished(int) {
  std::lock_guard<std::mutex> guard(sound.lock);
  sound.channelFinished = true;
  sound.wake.notify_one();
}

// The whole file when it is a RIFF WAVE file; empty otherwise.
std::vector<char> ReadWaveFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (data.size() < 12 || data[0] != 'R' || data[1] != 'I' || data[2] != 'F' || data[3] != 'F' ||
      data[8] != 'W' || data[9] != 'A' || data[10] != 'V' || data[11] != 'E') {
    data.clear();
  }
  return data;
}

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card, ALSA prints its errors to standard error each time a
// device is tried; a missing device must go unnoticed.
void SilenceAlsa() {
  using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetErrorHandler = int (*)(ErrorHandler);
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
  if (alsa == nullptr) return;
  if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(IgnoreAlsaError);
  }
}

bool OpenDevice() {
  if (sound.deviceOpen) return true;
  if (sound.openFailed && Clock::now() - sound.lastOpenFailure < kRetryOpenAfter) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    sound.openFailed = true;
    sound.lastOpenFailure = Clock::now();
    return false;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sound.openFailed = true;
    sound.lastOpenFailure = Clock::now();
    return false;
  }
  Mix_ChannelFinished(OnChannelFinished);
  sound.deviceOpen = true;
  sound.openFailed = false;
  return true;
}

void FreeFinishedCues() {
  std::erase_if(sound.playing, [](const PlayingCue& cue) {
    if (Mix_Playing(cue.channel) && Mix_GetChunk(cue.channel) == cue.chunk) return false;
    Mix_FreeChunk(cue.chunk);
    return true;
  });
  if (sound.playing.empty() && sound.silentSince == Clock::time_point{}) {
    sound.silentSince = Clock::now();
  }
}

void CloseDevice() {
  if (!sound.deviceOpen) return;
  Mix_HaltChannel(-1);
  FreeFinishedCues();
  Mix_ChannelFinished(nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  sound.deviceOpen = false;
}

void PlayCue(const std::string& path) {
  const std::vector<char> wave = ReadWaveFile(path);
  if (wave.empty() || !OpenDevice()) return;
  Mix_Chunk* chunk =
      Mix_LoadWAV_RW(SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size())), 1);
  if (chunk == nullptr) return;
  // Any free channel: cues may overlap.
  const int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) {
    Mix_FreeChunk(chunk);
    return;
  }
  sound.playing.push_back({channel, chunk});
  sound.silentSince = {};
}

void SoundThread() {
  SilenceAlsa();
  std::unique_lock<std::mutex> guard(sound.lock);
  for (;;) {
    const auto ready = [] {
      return sound.stopping || !sound.requests.empty() || sound.channelFinished;
    };
    if (!sound.deviceOpen) {
      sound.wake.wait(guard, ready);
    } else if (sound.playing.empty()) {
      sound.wake.wait_until(guard, sound.silentSince + kCloseAfterSilence, ready);
    } else {
      // The finished-channel callback normally wakes us sooner.
      sound.wake.wait_for(guard, std::chrono::seconds(1), ready);
    }
    if (sound.stopping) break;
    std::deque<std::string> requests;
    requests.swap(sound.requests);
    sound.channelFinished = false;
    guard.unlock();
    for (const std::string& path : requests) PlayCue(path);
    if (sound.deviceOpen) {
      FreeFinishedCues();
      if (sound.playing.empty() && Clock::now() - sound.silentSince >= kCloseAfterSilence) {
        CloseDevice();
      }
    }
    guard.lock();
  }
  guard.unlock();
  CloseDevice();
  // SDL keeps per-thread data (its error text) that only its own threads free.
  SDL_TLSCleanup();
}

}  // namespace

void PlaySoundFile(const std::string& path) {
  std::lock_guard<std::mutex> guard(sound.lock);
  if (sound.requests.size() >= kMaxWaitingCues) return;
  sound.requests.push_back(path);
  sound.wake.notify_one();
}

void StartSound() {
  // A cut-off file is a broken one: play none of it rather than a fragment.
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
  sound.thread = std::thread(SoundThread);
}

void StopSound() {
  {
    std::lock_guard<std::mutex> guard(sound.lock);
    sound.stopping = true;
    sound.wake.notify_one();
  }
  sound.thread.join();
}
