// The game's colours: the palette entries it uses, named by how they look,
// with the values start-up gives them, and then every colour role on screen
// named by what it colours. Drawing code uses only the role names.
#pragma once

#include <cstdint>

// Palette entries.
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kRed = 4;  // never set: the screen's default red
inline constexpr int kNearBlack = 5;
inline constexpr int kBrown = 11;
inline constexpr int kTan = 12;
inline constexpr int kOrange = 13;
inline constexpr int kGold = 14;
inline constexpr int kLightGrey = 15;

struct PaletteValue {
  int index;
  uint32_t packed;  // 0xBBGGRR, 6 bits a component
};

// Set at start-up, and by the icon drawn at build time so that the icon looks
// like the game. Entries 3 and 6 to 10 are set but colour nothing.
inline constexpr PaletteValue kGamePalette[] = {
    {kBlack, 0x000000},     {kBlue, 0x240A00}, {kGreen, 0x002100},     {3, 0x240A00},
    {kNearBlack, 0x020202}, {6, 0x1B061A},     {7, 0x232323},          {8, 0x1B1A19},
    {9, 0x001500},          {10, 0x150015},    {kBrown, 0x000F1A},     {kTan, 0x15232E},
    {kOrange, 0x001231},    {kGold, 0x002A32}, {kLightGrey, 0x2D2D2D},
};

// The screen: its background (also behind the title, the banner, "Mute" and
// the footer, and the board area that every new game repaints), and the text
// printed on it (title, banner, footer).
inline constexpr int kBackgroundColour = kOrange;
inline constexpr int kScreenTextColour = kLightGrey;
// The foreground set with the background to clear the screen; no text is
// printed in it.
inline constexpr int kClearingTextColour = kBlack;

// The window's three-pixel border, from the outside in.
inline constexpr int kBorderOuterColour = kGreen;
inline constexpr int kBorderMiddleColour = kBrown;
inline constexpr int kBorderInnerColour = kBlack;

// The board: grid bars, marks, and the winning line (its middle stroke and
// the two strokes beside it).
inline constexpr int kGridColour = kBlue;
inline constexpr int kMarkColour = kLightGrey;
inline constexpr int kWinningLineColour = kGold;
inline constexpr int kWinningLineEdgeColour = kGreen;

// The right panel: its border and face, the "Player 1" and "Player 2" titles
// on that face, the face of the boxes on it (hint box, player boxes, command
// box), the hint box's text, and the frame of every box and button.
inline constexpr int kPanelBorderColour = kBlue;
inline constexpr int kPanelColour = kTan;
inline constexpr int kPlayerTitleColour = kBlack;
inline constexpr int kBoxColour = kLightGrey;
inline constexpr int kHintTextColour = kOrange;
inline constexpr int kFrameColour = kRed;

// A button's face and label in the normal look, and in the selected look.
inline constexpr int kButtonColour = kGold;
inline constexpr int kButtonLabelColour = kBlue;
inline constexpr int kSelectedButtonColour = kLightGrey;
inline constexpr int kSelectedLabelColour = kBlack;

// The window-position picker's squares.
inline constexpr int kPickerColour = kBrown;
inline constexpr int kPickerFrameColour = kGold;

// The mute states (GameSettings::muted). Each value is also the colour of the
// "Mute" label in that state: muting with the M key leaves it nearly black as
// it was, muting with a click turns it gold.
inline constexpr int32_t kSoundOn = kBlack;
inline constexpr int32_t kMutedByKey = kNearBlack;
inline constexpr int32_t kMutedByLabel = kGold;
