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

// SDL_mixer, and the many codec libraries it brings, are loaded with the
// first cue rather than with the program: they would add several milliseconds
// to every start, sound or not.
struct MixerLibrary {
  void* handle = nullptr;
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_GetChunk) GetChunk = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_ChannelFinished) ChannelFinished = nullptr;
};
MixerLibrary mixer;

template <typename Function>
bool Resolve(void* handle, Function& function, const char* name) {
  function = reinterpret_cast<Function>(SDL_LoadFunction(handle, name));
  return function != nullptr;
}

bool LoadMixer() {
  if (mixer.handle != nullptr) return true;
  void* handle = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
  if (handle == nullptr) return false;
  MixerLibrary loaded{handle};
  if (Resolve(handle, loaded.OpenAudio, "Mix_OpenAudio") &&
      Resolve(handle, loaded.CloseAudio, "Mix_CloseAudio") &&
      Resolve(handle, loaded.LoadWAV_RW, "Mix_LoadWAV_RW") &&
      Resolve(handle, loaded.FreeChunk, "Mix_FreeChunk") &&
      Resolve(handle, loaded.PlayChannel, "Mix_PlayChannel") &&
      Resolve(handle, loaded.Playing, "Mix_Playing") &&
      Resolve(handle, loaded.GetChunk, "Mix_GetChunk") &&
      Resolve(handle, loaded.HaltChannel, "Mix_HaltChannel") &&
      Resolve(handle, loaded.ChannelFinished, "Mix_ChannelFinished")) {
    mixer = loaded;
    return true;
  }
  SDL_UnloadObject(handle);
  return false;
}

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
  if (!LoadMixer() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    sound.openFailed = true;
    sound.lastOpenFailure = Clock::now();
    return false;
  }
  if (mixer.OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sound.openFailed = true;
    sound.lastOpenFailure = Clock::now();
    return false;
  }
  mixer.ChannelFinished(OnChannelFinished);
  sound.deviceOpen = true;
  sound.openFailed = false;
  return true;
}

void FreeFinishedCues() {
  std::erase_if(sound.playing, [](const PlayingCue& cue) {
    if (mixer.Playing(cue.channel) && mixer.GetChunk(cue.channel) == cue.chunk) return false;
    mixer.FreeChunk(cue.chunk);
    return true;
  });
  if (sound.playing.empty() && sound.silentSince == Clock::time_point{}) {
    sound.silentSince = Clock::now();
  }
}

void CloseDevice() {
  if (!sound.deviceOpen) return;
  mixer.HaltChannel(-1);
  FreeFinishedCues();
  mixer.ChannelFinished(nullptr);
  mixer.CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  sound.deviceOpen = false;
}

void PlayCue(const std::string& path) {
  const std::vector<char> wave = ReadWaveFile(path);
  if (wave.empty() || !OpenDevice()) return;
  Mix_Chunk* chunk =
      mixer.LoadWAV_RW(SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size())), 1);
  if (chunk == nullptr) return;
  // Any free channel: cues may overlap.
  const int channel = mixer.PlayChannel(-1, chunk, 0);
  if (channel < 0) {
    mixer.FreeChunk(chunk);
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
