#include "app/startup.h"

#include "app/main_loop.h"
#include "game/game_state.h"
#include "game/sound_cues.h"
#include "platform/screen_services.h"
#include "ui/layout.h"

namespace {

struct PaletteValue {
  int index;
  uint32_t packed;  // 0xBBGGRR, 6 bits a component
};

// Entry 4 keeps the screen's default red: it is the colour of every frame.
constexpr PaletteValue kPalette[] = {
    {0, 0x000000},  {1, 0x240A00},  {2, 0x002100},  {3, 0x240A00},  {5, 0x020202},
    {6, 0x1B061A},  {7, 0x232323},  {8, 0x1B1A19},  {9, 0x001500},  {10, 0x150015},
    {11, 0x000F1A}, {12, 0x15232E}, {13, 0x001231}, {14, 0x002A32}, {15, 0x2D2D2D},
};

void PlaceWindow() {
  Pause(20);
  GetDesktopSize(startup.desktopWidth, startup.desktopHeight);
  Pause(20);
  WindowPosition& start = startup.startPosition;
  GetWindowPosition(start.x, start.y);
  startup.topLeftPosition = {4, 4};
  startup.topRightPosition = {startup.desktopWidth - start.x - 5, 4};
  startup.bottomRightPosition = {startup.desktopWidth - start.x - 5,
                                 startup.desktopHeight - start.y - 213};
  startup.bottomLeftPosition = {4, startup.desktopHeight - start.y - 216};
  Pause(20);
  SetWindowPosition(start.x, start.y);
}

}  // namespace

void StartUp() {
  SetWindowTitle("Noughtcross 3.0");
  flags.currentPlayer = 1;
  exeDirectory = ExecutableDirectory();
  OpenScreen(642, 482, 8, 3, 4, 0);

  for (const PaletteValue& entry : kPalette) SetPaletteEntry(entry.index, entry.packed);
  SetTextColour(0, 13);
  ClearScreen();
  SetTextGrid(80, 30);
  SetTextView(1, 30);
  SetWindowTitle("Noughtcross");

  DrawBox(0, 0, 642, 482, 2);
  DrawBox(1, 1, 641, 481, 11);
  DrawBox(2, 2, 640, 480, 0);

  PlaceWindow();
  DrawInitialScreen();
  MainLoop();
}
