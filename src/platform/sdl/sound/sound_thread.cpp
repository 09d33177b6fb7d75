// Sound cues on a thread of their own, so that PlaySoundFile never waits for
// a file, the audio device or the sound server. Cues go to the desktop's
// sound server when one runs, and otherwise to the audio device through
// SDL_mixer: the device is opened on the first cue and closed again after a
// few seconds of silence, so an idle game mixes nothing.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/screen_services.h"
#include "platform/sdl/sound/loaded_library.h"
#include "platform/sdl/sound/sound_server_cues.h"
#include "platform/sdl/sound/sound_thread.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kCloseAfterSilence = std::chrono::seconds(3);
constexpr auto kRetryOpenAfter = std::chrono::seconds(3);
// Waiting cues beyond this are dropped: they could only pile up if the device
// hung, and a late cue is worse than none.
constexpr size_t kMaxWaitingCues = 16;
// A cue is a second or two of sound; a larger file is no cue.
constexpr off_t kMaxCueBytes = 4 << 20;

enum class Output { kUndecided, kSoundServer, kDevice };

struct PlayingCue {
  int channel;
  Mix_Chunk* chunk;
};

// THREADING: `requests`, `stopping`, `stopped` and `channelFinished` are
// shared under `lock`: the game thread adds requests, SDL's audio callback
// reports finished channels, and the main thread asks the sound thread to stop
// and waits until it has. `thread` belongs to the main thread; the rest to the
// sound thread.
struct SoundState {
  std::mutex lock;
  std::condition_variable wake;
  std::deque<std::string> requests;
  bool stopping = false;
  bool stopped = false;
  bool channelFinished = false;

  std::thread thread;
  Output output = Output::kUndecided;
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
// THREADING: sound thread only.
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

bool LoadMixer() {
  if (mixer.handle != nullptr) return true;
  // Loaded by name, so dpkg's shlibs never see it: debian/control's Depends names its package.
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
  sound.wake.notify_all();
}

// The whole file when it is a regular file of cue size that reads in full;
// empty otherwise. Opened without blocking, so that a FIFO, a terminal or a
// device at the path cannot hold the thread, and checked on the descriptor
// opened, so that the path cannot change in between.
std::vector<char> ReadCueFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {};
  std::vector<char> data;
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxCueBytes) {
    data.resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    while (got < data.size()) {
      const ssize_t n = read(fd, data.data() + got, data.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    if (got != data.size()) data.clear();
  }
  close(fd);
  return data;
}

bool IsWave(const std::vector<char>& data) {
  return data.size() >= 12 && std::memcmp(data.data(), "RIFF", 4) == 0 &&
         std::memcmp(data.data() + 8, "WAVE", 4) == 0;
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

// Starts SDL's audio side with the event states the window needs. Under
// sdl2-compat (SDL3 underneath) starting it turns the X events
// (SDL_SYSWMEVENT) off, which the window's events need back; and the main
// thread, handling an audio device event, waits for a lock that sdl2-compat
// holds while a device opens, so a device that hangs in its opening would
// freeze the window: the game wants no such events. Classic SDL2 leaves the
// X events on, and turning them on again there changes nothing.
bool InitAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
  SDL_EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
  return true;
}

bool OpenDevice() {
  if (sound.deviceOpen) return true;
  if (sound.openFailed && Clock::now() - sound.lastOpenFailure < kRetryOpenAfter) return false;
  if (!LoadMixer() || !InitAudio()) {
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

// The sound server, unless SDL is told to use another driver (the tests
// use its dummy and disk drivers) or none answers; the choice holds for the
// rest of the run once made.
void ChooseOutput() {
  if (sound.output != Output::kUndecided) return;
  const char* driver = SDL_getenv("SDL_AUDIODRIVER");
  if (driver != nullptr && *driver != '\0' && SDL_strcasecmp(driver, "pulseaudio") != 0) {
    sound.output = Output::kDevice;
    return;
  }
  switch (ConnectSoundServer()) {
    case SoundServerState::kReady:
      sound.output = Output::kSoundServer;
      break;
    case SoundServerState::kAbsent:
      DisconnectSoundServer();
      sound.output = Output::kDevice;
      break;
    case SoundServerState::kBusy:
      break;
  }
}

void PlayCue(const std::string& path) {
  const std::vector<char> wave = ReadCueFile(path);
  if (!IsWave(wave)) return;
  ChooseOutput();
  if (sound.output == Output::kSoundServer) {
    if (ConnectSoundServer() == SoundServerState::kReady) PlayThroughSoundServer(wave);
    return;
  }
  if (sound.output != Output::kDevice || !OpenDevice()) return;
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

// Plays the cues asked for until StopSound.
void ServeCues() {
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
    for (const std::string& path : requests) {
      // Whatever goes wrong with one cue (even memory running out) plays
      // nothing and leaves the thread taking the next.
      try {
        PlayCue(path);
      } catch (...) {
      }
    }
    if (sound.deviceOpen) {
      FreeFinishedCues();
      if (sound.playing.empty() && Clock::now() - sound.silentSince >= kCloseAfterSilence) {
        CloseDevice();
      }
    }
    guard.lock();
  }
}

void SoundThread() {
  SilenceAlsa();
  // Whatever goes wrong outside a cue (memory running out) ends the cues for
  // the rest of the run, never the program.
  try {
    ServeCues();
  } catch (...) {
  }
  DisconnectSoundServer();
  CloseDevice();
  // SDL keeps per-thread data (its error text) that only its own threads free.
  SDL_TLSCleanup();
  std::lock_guard<std::mutex> guard(sound.lock);
  sound.stopped = true;
  sound.wake.notify_all();
}

}  // namespace

void PlaySoundFile(const std::string& path) {
  std::lock_guard<std::mutex> guard(sound.lock);
  if (sound.requests.size() >= kMaxWaitingCues) return;
  // A cue that cannot even be queued is not played.
  try {
    sound.requests.push_back(path);
  } catch (...) {
    return;
  }
  sound.wake.notify_all();
}

void StartSound() {
  // A cut-off file is a broken one: play none of it rather than a fragment.
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
  sound.thread = std::thread(SoundThread);
}

bool StopSound(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> guard(sound.lock);
  sound.stopping = true;
  sound.wake.notify_all();
  if (!sound.wake.wait_for(guard, timeout, [] { return sound.stopped; })) {
    // Left running on purpose: the process ends without waiting for it.
    sound.thread.detach();
    return false;
  }
  guard.unlock();
  sound.thread.join();
  return true;
}
