#include "game/sound_cues.h"

#include "platform/screen_services.h"

void PlayCue(const char* fileLiteral) {
  PlaySoundFile(exeDirectory + fileLiteral);
}
