// The six sound cues: WAV files beside the executable, by the event each one
// marks. Callers test settings.muted and pause themselves.
#pragma once

#include <array>
#include <string>

// The build reads the file names from these lines (one a line, as written
// here): it makes, installs and packages exactly these files.
inline constexpr const char* kClickCue = "click.wav";
inline constexpr const char* kOupsCue = "oups.wav";
inline constexpr const char* kGoCue = "go.wav";
inline constexpr const char* kCatsGameCue = "catsgame.wav";
inline constexpr const char* kUnwinCue = "unwin.wav";
inline constexpr const char* kWinnerCue = "winner.wav";

inline constexpr std::array kCueFiles{kClickCue,    kOupsCue,  kGoCue,
                                      kCatsGameCue, kUnwinCue, kWinnerCue};

// The executable's directory, without a trailing separator; set at start-up.
// Listed with the rest of the game's state in ResetGameState
// (app/game_state_reset.h).
// THREADING: written only by the game thread.
inline std::string exeDirectory;

// Plays the cue's file in exeDirectory.
void PlayCue(const char* cueFile);
