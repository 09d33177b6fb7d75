/*
 * Joins exeDirectory and the cue's name with a slash, so exeDirectory must be set first.
 */
#include "game/sound_cues.h"

#include "platform/screen_services.h"

void PlayCue(const char* cueFile) {
  PlaySoundFile(exeDirectory + "/" + cueFile);
}
