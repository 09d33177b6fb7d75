#include "platform/sdl/sound/sound_server_cues.h"

#include <SDL.h>
#include <pulse/context.h>
#include <pulse/scache.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/sdl/sound/loaded_library.h"

namespace {

using Clock = std::chrono::steady_clock;

// A connection refused or lost is tried again no sooner than this.
constexpr auto kRetryAfter = std::chrono::seconds(3);
// A server that has not answered within this is taken as absent for now.
constexpr auto kConnectTimeout = std::chrono::milliseconds(500);

// The client library is loaded with the first cue, like the mixer: most
// starts play no sound before the first screen.
// THREADING: written once by the sound thread, before it starts the first
// main loop; from then on only read, by the sound thread and by the library's
// callbacks on the main loop's thread.
struct PulseLibrary {
  void* handle = nullptr;
  decltype(&pa_threaded_mainloop_new) MainloopNew = nullptr;
  decltype(&pa_threaded_mainloop_get_api) MainloopApi = nullptr;
  decltype(&pa_threaded_mainloop_start) MainloopStart = nullptr;
  decltype(&pa_threaded_mainloop_stop) MainloopStop = nullptr;
  decltype(&pa_threaded_mainloop_free) MainloopFree = nullptr;
  decltype(&pa_threaded_mainloop_lock) Lock = nullptr;
  decltype(&pa_threaded_mainloop_unlock) Unlock = nullptr;
  decltype(&pa_context_new) ContextNew = nullptr;
  decltype(&pa_context_set_state_callback) ContextStateCallback = nullptr;
  decltype(&pa_context_connect) Connect = nullptr;
  decltype(&pa_context_get_state) ContextState = nullptr;
  decltype(&pa_context_disconnect) Disconnect = nullptr;
  decltype(&pa_context_unref) ContextUnref = nullptr;
  decltype(&pa_context_play_sample) PlaySample = nullptr;
  decltype(&pa_operation_unref) OperationUnref = nullptr;
  decltype(&pa_stream_new) StreamNew = nullptr;
  decltype(&pa_stream_set_state_callback) StreamStateCallback = nullptr;
  decltype(&pa_stream_connect_upload) ConnectUpload = nullptr;
  decltype(&pa_stream_write) Write = nullptr;
  decltype(&pa_stream_finish_upload) FinishUpload = nullptr;
  decltype(&pa_stream_get_state) StreamState = nullptr;
  decltype(&pa_stream_unref) StreamUnref = nullptr;
};
PulseLibrary pulse;

bool LoadPulse() {
  if (pulse.handle != nullptr) return true;
  // Loaded by name, so dpkg's shlibs never see it: debian/control's Depends names its package.
  void* handle = SDL_LoadObject("libpulse.so.0");
  if (handle == nullptr) return false;
  PulseLibrary loaded{handle};
  if (Resolve(handle, loaded.MainloopNew, "pa_threaded_mainloop_new") &&
      Resolve(handle, loaded.MainloopApi, "pa_threaded_mainloop_get_api") &&
      Resolve(handle, loaded.MainloopStart, "pa_threaded_mainloop_start") &&
      Resolve(handle, loaded.MainloopStop, "pa_threaded_mainloop_stop") &&
      Resolve(handle, loaded.MainloopFree, "pa_threaded_mainloop_free") &&
      Resolve(handle, loaded.Lock, "pa_threaded_mainloop_lock") &&
      Resolve(handle, loaded.Unlock, "pa_threaded_mainloop_unlock") &&
      Resolve(handle, loaded.ContextNew, "pa_context_new") &&
      Resolve(handle, loaded.ContextStateCallback, "pa_context_set_state_callback") &&
      Resolve(handle, loaded.Connect, "pa_context_connect") &&
      Resolve(handle, loaded.ContextState, "pa_context_get_state") &&
      Resolve(handle, loaded.Disconnect, "pa_context_disconnect") &&
      Resolve(handle, loaded.ContextUnref, "pa_context_unref") &&
      Resolve(handle, loaded.PlaySample, "pa_context_play_sample") &&
      Resolve(handle, loaded.OperationUnref, "pa_operation_unref") &&
      Resolve(handle, loaded.StreamNew, "pa_stream_new") &&
      Resolve(handle, loaded.StreamStateCallback, "pa_stream_set_state_callback") &&
      Resolve(handle, loaded.ConnectUpload, "pa_stream_connect_upload") &&
      Resolve(handle, loaded.Write, "pa_stream_write") &&
      Resolve(handle, loaded.FinishUpload, "pa_stream_finish_upload") &&
      Resolve(handle, loaded.StreamState, "pa_stream_get_state") &&
      Resolve(handle, loaded.StreamUnref, "pa_stream_unref")) {
    pulse = loaded;
    return true;
  }
  SDL_UnloadObject(handle);
  return false;
}

enum class Sample { kUploading, kReady };

struct Upload {
  pa_stream* stream;
  std::string name;
  std::vector<Uint8> pcm;
};

// THREADING: the connection and `samples` are used by the sound thread under
// the main loop's lock, and by the library's callbacks, which run on the main
// loop's thread with that lock held. `contextState` is also shared under
// `stateLock`, so that the sound thread can wait for it with a time limit.
struct Connection {
  pa_threaded_mainloop* mainloop = nullptr;
  pa_context* context = nullptr;
  std::unordered_map<std::string, Sample> samples;
  std::vector<Upload*> uploads;  // under way
  Clock::time_point lastFailure;
  bool failed = false;

  std::mutex stateLock;
  std::condition_variable stateChanged;
  pa_context_state_t contextState = PA_CONTEXT_UNCONNECTED;
};
Connection server;

// The main loop's lock for one scope, released however the scope ends.
class MainloopLock {
 public:
  MainloopLock() { pulse.Lock(server.mainloop); }
  ~MainloopLock() { pulse.Unlock(server.mainloop); }
  MainloopLock(const MainloopLock&) = delete;
  MainloopLock& operator=(const MainloopLock&) = delete;
};

void OnContextState(pa_context* context, void*) {
  const pa_context_state_t state = pulse.ContextState(context);
  std::lock_guard<std::mutex> guard(server.stateLock);
  server.contextState = state;
  server.stateChanged.notify_all();
}

pa_context_state_t ContextState() {
  std::lock_guard<std::mutex> guard(server.stateLock);
  return server.contextState;
}

// Main loop's lock held.
void Play(const std::string& name) {
  if (pa_operation* played = pulse.PlaySample(server.context, name.c_str(), nullptr, PA_VOLUME_NORM,
                                              nullptr, nullptr)) {
    pulse.OperationUnref(played);
  }
}

// Main loop's thread: writes the sound once the server has made room for it,
// then plays it as soon as the server has stored it.
void OnUploadState(pa_stream* stream, void* data) {
  auto* upload = static_cast<Upload*>(data);
  switch (pulse.StreamState(stream)) {
    case PA_STREAM_READY:
      pulse.Write(stream, upload->pcm.data(), upload->pcm.size(), nullptr, 0, PA_SEEK_RELATIVE);
      pulse.FinishUpload(stream);
      return;
    case PA_STREAM_TERMINATED:
      if (const auto sample = server.samples.find(upload->name); sample != server.samples.end()) {
        sample->second = Sample::kReady;
      }
      Play(upload->name);
      break;
    case PA_STREAM_FAILED:
      server.samples.erase(upload->name);
      break;
    default:
      return;
  }
  std::erase(server.uploads, upload);
  pulse.StreamStateCallback(stream, nullptr, nullptr);
  pulse.StreamUnref(stream);
  delete upload;
}

// The samples of a WAV file as signed 16-bit little-endian, with their format.
bool DecodeWave(const std::vector<char>& wave, pa_sample_spec& sampleFormat,
                std::vector<Uint8>& pcm) {
  SDL_AudioSpec format;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size())), 1, &format,
                     &samples, &length) == nullptr) {
    return false;
  }
  SDL_AudioCVT convert;
  const int built = SDL_BuildAudioCVT(&convert, format.format, format.channels, format.freq,
                                      AUDIO_S16LSB, format.channels, format.freq);
  bool decoded = built >= 0 && format.channels >= 1 && format.channels <= PA_CHANNELS_MAX;
  if (decoded) {
    pcm.assign(samples, samples + length);
    pcm.resize(static_cast<size_t>(length) * (built == 0 ? 1 : convert.len_mult));
    if (built == 1) {
      convert.buf = pcm.data();
      convert.len = static_cast<int>(length);
      decoded = SDL_ConvertAudio(&convert) == 0;
      pcm.resize(static_cast<size_t>(convert.len_cvt));
    }
  }
  SDL_FreeWAV(samples);
  sampleFormat = {PA_SAMPLE_S16LE, static_cast<uint32_t>(format.freq), format.channels};
  return decoded && !pcm.empty();
}

void Close() {
  if (server.mainloop == nullptr) return;
  // Stopping the loop wakes its thread from its poll: no word from the
  // server is awaited.
  pulse.MainloopStop(server.mainloop);
  for (Upload* upload : server.uploads) {
    pulse.StreamStateCallback(upload->stream, nullptr, nullptr);
    pulse.StreamUnref(upload->stream);
    delete upload;
  }
  server.uploads.clear();
  if (server.context != nullptr) {
    pulse.ContextStateCallback(server.context, nullptr, nullptr);
    pulse.Disconnect(server.context);
    pulse.ContextUnref(server.context);
  }
  pulse.MainloopFree(server.mainloop);
  server.mainloop = nullptr;
  server.context = nullptr;
  server.samples.clear();
}

SoundServerState Fail() {
  Close();
  server.failed = true;
  server.lastFailure = Clock::now();
  return SoundServerState::kAbsent;
}

}  // namespace

SoundServerState ConnectSoundServer() {
  if (server.context != nullptr) {
    const pa_context_state_t state = ContextState();
    if (state == PA_CONTEXT_READY) return SoundServerState::kReady;
    if (PA_CONTEXT_IS_GOOD(state)) return SoundServerState::kBusy;
    Close();
  }
  if (server.failed && Clock::now() - server.lastFailure < kRetryAfter) {
    return SoundServerState::kAbsent;
  }
  if (!LoadPulse()) return Fail();
  server.mainloop = pulse.MainloopNew();
  if (server.mainloop == nullptr) return Fail();
  server.context = pulse.ContextNew(pulse.MainloopApi(server.mainloop), "Noughtcross");
  if (server.context == nullptr) return Fail();
  {
    std::lock_guard<std::mutex> guard(server.stateLock);
    server.contextState = PA_CONTEXT_UNCONNECTED;
  }
  pulse.ContextStateCallback(server.context, OnContextState, nullptr);
  if (pulse.Connect(server.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
      pulse.MainloopStart(server.mainloop) < 0) {
    return Fail();
  }
  std::unique_lock<std::mutex> guard(server.stateLock);
  server.stateChanged.wait_for(guard, kConnectTimeout, [] {
    return !PA_CONTEXT_IS_GOOD(server.contextState) || server.contextState == PA_CONTEXT_READY;
  });
  const pa_context_state_t state = server.contextState;
  guard.unlock();
  if (state == PA_CONTEXT_READY) {
    server.failed = false;
    return SoundServerState::kReady;
  }
  return PA_CONTEXT_IS_GOOD(state) ? SoundServerState::kBusy : Fail();
}

bool PlayThroughSoundServer(const std::vector<char>& wave) {
  // Samples are named after their contents: a file changed on disk is a
  // new sample, and the same cue is never uploaded twice.
  const std::string name =
      "noughtcross-" +
      std::to_string(std::hash<std::string_view>{}(std::string_view(wave.data(), wave.size())));
  {
    MainloopLock locked;
    const auto known = server.samples.find(name);
    if (known != server.samples.end()) {
      // A cue whose upload is still under way is dropped: it would come late.
      if (known->second == Sample::kReady) Play(name);
      return true;
    }
  }

  pa_sample_spec sampleFormat;
  auto upload = std::make_unique<Upload>(Upload{nullptr, name, {}});
  if (!DecodeWave(wave, sampleFormat, upload->pcm)) return false;
  MainloopLock locked;
  server.uploads.reserve(server.uploads.size() + 1);
  server.samples[name] = Sample::kUploading;
  upload->stream = pulse.StreamNew(server.context, name.c_str(), &sampleFormat, nullptr);
  if (upload->stream != nullptr) {
    pulse.StreamStateCallback(upload->stream, OnUploadState, upload.get());
    if (pulse.ConnectUpload(upload->stream, upload->pcm.size()) == 0) {
      server.uploads.push_back(upload.release());
      return true;
    }
    pulse.StreamStateCallback(upload->stream, nullptr, nullptr);
    pulse.StreamUnref(upload->stream);
  }
  server.samples.erase(name);
  return true;
}

void DisconnectSoundServer() {
  Close();
}
