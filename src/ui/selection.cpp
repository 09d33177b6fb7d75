/*
 * Stores a chosen role, pair of marks or level in the settings and repaints the buttons to show
 * it. Each selection redraws its row or rows first, then fills the chosen box, and prints that
 * box's label after the fill, which would otherwise cover it. The lookups return references into
 * kPlayerButtons.
 */
#include "ui/selection.h"

#include "game/game_state.h"
#include "platform/screen_services.h"
#include "ui/layout.h"

namespace {

// Any role other than Me and You falls through to the Computer button.
const Button& RoleButton(const PlayerButtons& p, const std::string& role) {
  if (role == kRoleMe) return p.me;
  if (role == kRoleYou) return p.you;
  return p.computer;
}

const Button& MarkButton(const PlayerButtons& p, const std::string& mark) {
  return mark == kMarkX ? p.x : p.o;
}

const Button& LevelButton(const PlayerButtons& p, int32_t level) {
  if (level == kEazy) return p.eazy;
  if (level == kComfy) return p.comfy;
  return p.hard;
}

}  // namespace

void SelectRole(int player, const std::string& role) {
  (player == 1 ? settings.player1Role : settings.player2Role) = role;
  DrawRoleRow(player);

  // player must be 1 or 2, as it picks entry 0 or 1 here.
  const PlayerButtons& p = kPlayerButtons[player - 1];
  const Button& chosen = RoleButton(p, role);
  NormalColours();
  for (const Button* b : {&p.me, &p.you, &p.computer}) {
    // Comparing addresses works because chosen refers into this same table entry.
    if (b != &chosen) PrintLabel(*b);
  }
  SelectedColours();
  DrawSelectedBox(chosen);
  PrintLabel(chosen);
}

void SelectMarks(const std::string& mark) {
  DrawMarkRows();
  settings.player1Mark = mark;
  settings.player2Mark = OpponentMark(mark);

  const PlayerButtons& p1 = kPlayerButtons[0];
  const PlayerButtons& p2 = kPlayerButtons[1];
  DrawSelectedBox(MarkButton(p1, settings.player1Mark));
  DrawSelectedBox(MarkButton(p2, settings.player2Mark));
  NormalColours();
  // The other player's mark names the button left unchosen: when Player 1 takes X, box 1 prints a
  // plain O and box 2 a plain X.
  PrintLabel(MarkButton(p1, settings.player2Mark));
  PrintLabel(MarkButton(p2, settings.player1Mark));
  SelectedColours();
  PrintLabel(MarkButton(p1, settings.player1Mark));
  PrintLabel(MarkButton(p2, settings.player2Mark));
}

void SelectLevel(int32_t level) {
  settings.player1Level = settings.player2Level = level;
  DrawLevelRows();

  const Button& chosen1 = LevelButton(kPlayerButtons[0], level);
  const Button& chosen2 = LevelButton(kPlayerButtons[1], level);
  FillRect(chosen1.rect, kSelectedButtonColour);
  FillRect(chosen2.rect, kSelectedButtonColour);
  FrameRect(chosen1.rect, kFrameColour);
  FrameRect(chosen2.rect, kFrameColour);
  NormalColours();
  for (const PlayerButtons& p : kPlayerButtons) {
    for (const Button* b : {&p.eazy, &p.comfy, &p.hard}) PrintLabel(*b);
  }
  SelectedColours();
  PrintLabel(chosen1);
  PrintLabel(chosen2);
  Pause(500);
}
