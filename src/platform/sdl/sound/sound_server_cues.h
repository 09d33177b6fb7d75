// Cues through the desktop's sound server (PulseAudio, or PipeWire's
// PulseAudio service): each cue is written into a playback stream that is
// made ahead and kept corked between cues, so that it sounds as soon as an
// open stream's would; while nothing plays the streams are corked, so silence
// costs nothing and the sink may suspend. Sound thread only.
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
