// take_screenshot <program> <out.png>
// Starts the game in an Xvfb of its own, plays a two-person game to a win (X
// takes the diagonal from the top-left corner) and saves the window, struck
// line and result box included, as a PNG. scripts/screenshot.sh runs it.
#include <X11/keysym.h>

#include <cstdio>
#include <string>

#include "e2e/x_session.h"
#include "png_encoder.h"

namespace {

constexpr int kWidth = 642, kHeight = 482;
constexpr Milliseconds kTimeout{20000};

struct Point {
  int x, y;
};

// Cells count row by row from the top left; marks are centred 130 pixels apart.
Point CellCentre(int cell) {
  return {98 + 130 * ((cell - 1) % 3), 137 + 130 * ((cell - 1) / 3)};
}

bool Differs(const Screenshot& a, const Screenshot& b, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (a.At(x, y) != b.At(x, y)) return true;
    }
  }
  return false;
}

// The last thing the first screen draws is Player 1's selected "Comfy": black
// glyph pixels on the light grey face, and nothing else.
bool FirstScreenShown(const Screenshot& shot) {
  constexpr Colour kGlyph{0, 0, 0}, kFace{182, 182, 182};
  if (shot.pixels.empty()) return false;
  int glyph = 0, face = 0;
  for (int y = 240; y <= 255; ++y) {
    for (int x = 520; x <= 559; ++x) {
      const Colour c = shot.At(x, y);
      if (c == kGlyph) {
        ++glyph;
      } else if (c == kFace) {
        ++face;
      } else {
        return false;
      }
    }
  }
  return glyph >= 20 && face >= 200;
}

class Game {
 public:
  Game(XClient& x, Window window) : x_(x), window_(window) {}

  Screenshot Capture() { return x_.Capture(window_, kWidth, kHeight); }

  // Holds the left button on (x, y) until the rectangle x1..x2, y1..y2 has
  // changed: a held button repeats its click, so it is released at once.
  bool ClickUntilChanged(Point at, int x1, int y1, int x2, int y2) {
    const Screenshot before = Capture();
    x_.MovePointer(window_, at.x, at.y);
    x_.SetButton(1, true);
    const bool changed = WaitForChange(before, x1, y1, x2, y2);
    x_.SetButton(1, false);
    return changed;
  }

  bool Play(int cell) {
    const Point centre = CellCentre(cell);
    return ClickUntilChanged(centre, centre.x - 50, centre.y - 50, centre.x + 50, centre.y + 50);
  }

  // Waits until the rectangle x1..x2, y1..y2 differs from `before`.
  bool WaitForChange(const Screenshot& before, int x1, int y1, int x2, int y2) {
    return WaitUntil(
        [&] {
          const Screenshot now = Capture();
          return !now.pixels.empty() && Differs(before, now, x1, y1, x2, y2);
        },
        kTimeout);
  }

 private:
  XClient& x_;
  Window window_;
};

int Fail(const char* what) {
  std::fprintf(stderr, "take_screenshot: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: take_screenshot <program> <out.png>\n");
    return 2;
  }
  XvfbServer server;
  if (server.Name().empty()) return Fail("Xvfb did not start");
  XClient x(server.Name());
  ProgramProcess program(argv[1], {{"DISPLAY", server.Name()}, {"SDL_AUDIODRIVER", "dummy"}});
  const Window window = x.WaitForWindow("Noughtcross", program.Pid(), kTimeout);
  if (window == None) return Fail("no game window");
  Game game(x, window);
  if (!WaitUntil([&] { return FirstScreenShown(game.Capture()); }, kTimeout)) {
    return Fail("no first screen");
  }

  // Player 2 is played by a person too ("You"), so the game goes the same
  // way every time.
  if (!game.ClickUntilChanged({515, 310}, 501, 301, 529, 320)) return Fail("no \"You\" button");
  for (const int cell : {1, 2, 5, 3, 9}) {
    if (!game.Play(cell)) return Fail("a move was not drawn");
  }
  // The result box ends with the winner's mark, in row 7 at column 73.
  const Screenshot won = game.Capture();
  if (!game.WaitForChange(won, 576, 96, 583, 111)) return Fail("no result box");
  const Screenshot shot = game.Capture();

  Bytes rgba;
  rgba.reserve(shot.pixels.size() * 4);
  for (const Colour& c : shot.pixels) rgba.insert(rgba.end(), {c.red, c.green, c.blue, 255});
  if (!WriteFile(argv[2], EncodePng(rgba, kWidth, kHeight))) return Fail("cannot write the PNG");

  x.TapKey(XK_Escape);
  return program.WaitForExit(kTimeout) == 0 ? 0 : Fail("the game did not end with status 0");
}
