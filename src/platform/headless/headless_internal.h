// What the files of the headless backend share with HeadlessReset. Nothing
// outside src/platform/headless uses this header.
#pragma once

void ResetVirtualClock();
void ResetHeadlessWindow();
void ResetSoundLog();
// EndProgram closed the window (RunHeadless saw ProgramEnded).
void MarkScreenClosed();
