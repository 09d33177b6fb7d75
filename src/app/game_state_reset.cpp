/*
 * Assigns each state object a fresh default value, so member initialisers such as finishedGames =
 * 0 apply again.
 */
#include "app/game_state_reset.h"

#include "app/game_end.h"
#include "app/main_loop.h"
#include "app/startup.h"
#include "game/computer.h"
#include "game/game_state.h"
#include "game/sound_cues.h"
#include "ui/footer.h"

void ResetGameState() {
  board = {};
  flags = {};
  settings = {};
  computer = {};
  exeDirectory = {};
  footerIndex = 0;
  startup = {};
  loop = {};
  gameEnd = {};
}
