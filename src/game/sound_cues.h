// The six sound cues: WAV files beside the executable. Callers test
// settings.muted and pause themselves.
#pragma once

#include <string>

inline constexpr const char* kClickCue = "/click.wav";
inline constexpr const char* kOupsCue = "/oups.wav";
inline constexpr const char* kGoCue = "/go.wav";
inline constexpr const char* kCatsGameCue = "/catsgame.wav";
inline constexpr const char* kUnwinCue = "/unwin.wav";
inline constexpr const char* kWinnerCue = "/winner.wav";

// The executable's directory, without a trailing separator; set at start-up.
// Listed with the rest of the game's state in ResetGameState
// (app/game_state_reset.h).
// THREADING: written only by the game thread.
inline std::string exeDirectory;

// Plays exeDirectory followed by the cue's file-name literal.
void PlayCue(const char* fileLiteral);
