#include "platform/sdl/sound/sound_server_cues.h"

#include <SDL.h>
#include <pulse/context.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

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
  decltype(&pa_operation_cancel) OperationCancel = nullptr;
  decltype(&pa_operation_unref) OperationUnref = nullptr;
  decltype(&pa_stream_new) StreamNew = nullptr;
  decltype(&pa_stream_set_state_callback) StreamStateCallback = nullptr;
  decltype(&pa_stream_connect_playback) ConnectPlayback = nullptr;
  decltype(&pa_stream_write) Write = nullptr;
  decltype(&pa_stream_cork) Cork = nullptr;
  decltype(&pa_stream_drain) Drain = nullptr;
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
      Resolve(handle, loaded.OperationCancel, "pa_operation_cancel") &&
      Resolve(handle, loaded.OperationUnref, "pa_operation_unref") &&
      Resolve(handle, loaded.StreamNew, "pa_stream_new") &&
      Resolve(handle, loaded.StreamStateCallback, "pa_stream_set_state_callback") &&
      Resolve(handle, loaded.ConnectPlayback, "pa_stream_connect_playback") &&
      Resolve(handle, loaded.Write, "pa_stream_write") &&
      Resolve(handle, loaded.Cork, "pa_stream_cork") &&
      Resolve(handle, loaded.Drain, "pa_stream_drain") &&
      Resolve(handle, loaded.StreamState, "pa_stream_get_state") &&
      Resolve(handle, loaded.StreamUnref, "pa_stream_unref")) {
    pulse = loaded;
    return true;
  }
  SDL_UnloadObject(handle);
  return false;
}

// Cues play in streams made ahead and kept corked between cues, one format
// (rate and channels) to a stream: on PipeWire a new stream must wait for the
// session manager to link it before any sound flows, which would delay every
// cue, while uncorking a linked stream starts it at once. Corked, a stream
// costs nothing and lets the sink suspend.
enum class PlayerState { kConnecting, kIdle, kPlaying };

struct Player {
  pa_stream* stream = nullptr;
  pa_sample_spec format{};
  PlayerState state = PlayerState::kConnecting;
  // The cue to play as soon as the stream is ready, if any.
  std::vector<Uint8> pending;
  pa_operation* drain = nullptr;
};

// Streams of one format at most: one more cue at once is not played.
constexpr size_t kMaxPlayers = 4;

// THREADING: the connection and `players` are used by the sound thread under
// the main loop's lock, and by the library's callbacks, which run on the main
// loop's thread with that lock held. `contextState` is also shared under
// `stateLock`, so that the sound thread can wait for it with a time limit.
struct Connection {
  pa_threaded_mainloop* mainloop = nullptr;
  pa_context* context = nullptr;
  std::vector<std::unique_ptr<Player>> players;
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

bool SameFormat(const pa_sample_spec& a, const pa_sample_spec& b) {
  return a.format == b.format && a.rate == b.rate && a.channels == b.channels;
}

void Release(pa_operation* operation) {
  if (operation != nullptr) pulse.OperationUnref(operation);
}

// Frees the player's stream; with the main loop's lock held, or once the loop
// has stopped.
void FreeStream(Player& player) {
  if (player.drain != nullptr) {
    pulse.OperationCancel(player.drain);
    Release(player.drain);
  }
  pulse.StreamStateCallback(player.stream, nullptr, nullptr);
  pulse.StreamUnref(player.stream);
}

void OnPlayerState(pa_stream* stream, void* data);
void Start(Player& player, const std::vector<Uint8>& pcm);

// Main loop's lock held: a stream of `format`, corked, that plays `pending`
// once ready (nothing when empty).
void AddPlayer(const pa_sample_spec& format, std::vector<Uint8> pending) {
  server.players.reserve(server.players.size() + 1);
  auto player = std::make_unique<Player>();
  player->format = format;
  player->pending = std::move(pending);
  player->stream = pulse.StreamNew(server.context, "Noughtcross cue", &format, nullptr);
  if (player->stream == nullptr) return;
  // The server's own latency: a stream that asked for a low one would keep the
  // server waking that often for as long as the game runs, corked or not. A
  // single frame starts the cue; an empty stream waits for the next.
  constexpr uint32_t kServerChooses = static_cast<uint32_t>(-1);
  const pa_buffer_attr buffer{kServerChooses, kServerChooses, 2u * format.channels, kServerChooses,
                              kServerChooses};
  pulse.StreamStateCallback(player->stream, OnPlayerState, player.get());
  if (pulse.ConnectPlayback(player->stream, nullptr, &buffer, PA_STREAM_START_CORKED, nullptr,
                            nullptr) != 0) {
    FreeStream(*player);
    return;
  }
  server.players.push_back(std::move(player));
}

// Main loop's thread: the cue has played out; the stream is corked until the
// next.
void OnDrained(pa_stream* stream, int, void* data) {
  auto& player = *static_cast<Player*>(data);
  Release(player.drain);
  player.drain = nullptr;
  Release(pulse.Cork(stream, 1, nullptr, nullptr));
  player.state = PlayerState::kIdle;
}

// Main loop's lock held: plays `pcm` in the player's stream, and makes a
// spare stream of its format when none is left, so that a cue that comes
// while this one plays is as prompt.
void Start(Player& player, const std::vector<Uint8>& pcm) {
  pulse.Write(player.stream, pcm.data(), pcm.size(), nullptr, 0, PA_SEEK_RELATIVE);
  Release(pulse.Cork(player.stream, 0, nullptr, nullptr));
  player.drain = pulse.Drain(player.stream, OnDrained, &player);
  player.state = PlayerState::kPlaying;
  size_t ofFormat = 0;
  bool spare = false;
  for (const auto& other : server.players) {
    if (!SameFormat(other->format, player.format)) continue;
    ++ofFormat;
    spare = spare || (other->state != PlayerState::kPlaying && other->pending.empty());
  }
  if (spare || ofFormat >= kMaxPlayers) return;
  // Also called from the library's callbacks, which nothing may leave by an
  // exception: a spare that cannot be made (memory running out) is not made.
  try {
    AddPlayer(player.format, {});
  } catch (...) {
  }
}

// Main loop's thread: a stream made plays its cue, if it has one; a stream
// that failed (its server gone, say) is dropped.
void OnPlayerState(pa_stream* stream, void* data) {
  auto* player = static_cast<Player*>(data);
  switch (pulse.StreamState(stream)) {
    case PA_STREAM_READY:
      if (player->state != PlayerState::kConnecting) return;
      player->state = PlayerState::kIdle;
      if (!player->pending.empty()) {
        const std::vector<Uint8> pcm = std::move(player->pending);
        player->pending.clear();
        Start(*player, pcm);
      }
      return;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
      FreeStream(*player);
      std::erase_if(server.players, [&](const auto& held) { return held.get() == player; });
      return;
    default:
      return;
  }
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
  for (const auto& player : server.players) FreeStream(*player);
  server.players.clear();
  if (server.context != nullptr) {
    pulse.ContextStateCallback(server.context, nullptr, nullptr);
    pulse.Disconnect(server.context);
    pulse.ContextUnref(server.context);
  }
  pulse.MainloopFree(server.mainloop);
  server.mainloop = nullptr;
  server.context = nullptr;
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
  pa_sample_spec format;
  std::vector<Uint8> pcm;
  if (!DecodeWave(wave, format, pcm)) return false;
  MainloopLock locked;
  Player* waiting = nullptr;
  size_t ofFormat = 0;
  for (const auto& player : server.players) {
    if (!SameFormat(player->format, format)) continue;
    if (player->state == PlayerState::kIdle) {
      Start(*player, pcm);
      return true;
    }
    if (player->state == PlayerState::kConnecting && player->pending.empty())
      waiting = player.get();
    ++ofFormat;
  }
  // Otherwise the cue plays as soon as a stream is made for it: one on its
  // way, or a new one.
  if (waiting != nullptr) {
    waiting->pending = std::move(pcm);
  } else if (ofFormat < kMaxPlayers) {
    AddPlayer(format, std::move(pcm));
  }
  return true;
}

void DisconnectSoundServer() {
  Close();
}
