// Cues through the desktop's sound server (PulseAudio, or PipeWire's
// PulseAudio service): each cue is uploaded once into the server's sample
// cache and then played from there. The server mixes it at once, and while
// nothing plays the game has no stream open, so silence costs nothing.
// Sound thread only.
#pragma once

#include <vector>

enum class SoundServerState {
  kReady,
  // Connecting, or answering too slowly: no cue can go now.
  kBusy,
  // None runs, or it refused the connection, or its client library is missing.
  kAbsent,
};
// Connects when not connected yet, or again after a lost connection.
SoundServerState ConnectSoundServer();
// Plays a WAV file's bytes; false when the file holds no playable sound.
bool PlayThroughSoundServer(const std::vector<char>& wave);
// Never waits for the server, so a server that hangs cannot hold it.
void DisconnectSoundServer();
