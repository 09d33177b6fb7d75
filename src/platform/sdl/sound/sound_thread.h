// The sound thread, which plays the cues that PlaySoundFile asks for. The
// main thread starts it before the game and stops it after.
#pragma once

#include <chrono>

void StartSound();
// Waits for the thread at most `timeout`: false when it has not stopped by
// then (stuck in a file, the audio device or a hung sound server), and then
// it is left running, detached.
bool StopSound(std::chrono::milliseconds timeout);
