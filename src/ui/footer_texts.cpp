// The wording of the banner line and of the 62 footer texts.
#include <string_view>

#include "ui/footer.h"
#include "ui/layout.h"

namespace {

// This is an array and not a pointer, so that sizeof gives the length of the text.
constexpr char kBanner[] = "Welcome to Noughtcross: three in a row wins, every draw feeds the cat";
// sizeof also counts the terminating zero, hence the 1 taken off. Columns 7 to 75 inclusive are 75
// - 7 + 1 = 69 characters, so a reworded banner must keep exactly that length or the build stops.
static_assert(sizeof kBanner - 1 == 69, "the banner fills columns 7 to 75 exactly");

}  // namespace

// Other files reach the banner through this pointer; the array and its checked length stay local.
const char* const kBannerLine = kBanner;

// constexpr lets FooterTextsFit read the table while compiling, and the extern declaration in
// ui/footer.h keeps it visible to other files, which a constexpr variable is not by default. The
// empty entry 0 makes the index equal to the footer's number. Adding a text means raising
// kFooterCount as well, and rewording the entry that tells the player there are 62.
constexpr const char* const kFooterTexts[kFooterCount + 1] = {
    "",
    "Comfy is the gentlest level: one computer move in three is picked at random.",
    "Eazy leaves only one move in nine to chance. Yes, Comfy is easier than Eazy.",
    "Hard never blunders. Against Hard, a Cat's Game is an excellent result.",
    "The level names came from a committee. Comfy is the easy one. Honestly.",
    "Press GO at any time to clear the board and start a new game.",
    "Player 1 always moves first, whether it plays X or O.",
    "Set both players to Computer and press GO to watch the machine play itself.",
    "Two people, one mouse: set one player to Me and the other to You.",
    "Press M to mute the sound, and M again to bring it back.",
    "Clicking Mute silences the game too: the label turns gold while it is quiet.",
    "Muted with a click? Click Mute again. Muted with M? Press M again.",
    "Press Escape to quit. The board will keep your secrets.",
    "The five small squares at the top left move the window around the desktop.",
    "The centre square of the top-left picker puts the window back where it began.",
    "A corner square of the picker sends the window to that corner of the desktop.",
    "Cat's Game means a draw: nobody wins, not even the cat.",
    "The line struck through the board shows who won and where. No arguing.",
    "The centre cell sits on four of the eight lines. Many a game starts there.",
    "A corner cell sits on three lines; an edge cell on only two.",
    "Threaten two lines at once and your opponent can block only one of them.",
    "Pick X or O for Player 1; Player 2 takes the other mark by itself.",
    "The level buttons serve both players at once: one level, two boxes.",
    "Computer against Computer at Hard: a Cat's Game every time. Very peaceful.",
    "Computer against Computer at Comfy: chaos, surprises, the odd masterpiece.",
    "Your opponent blocked your line again? Computers are like that.",
    "Three in a row wins: across, down or corner to corner.",
    "Eight lines to win on: three rows, three columns and two diagonals.",
    "A finished game refuses new moves with a polite \"oups\". Press GO to go on.",
    "Both players can be Me. Arguing with yourself was never this organised.",
    "Both players can be You as well. Nobody checks who is who.",
    "Playing second against Hard? Take the centre if it is free, else a corner.",
    "When the computer opens in a corner, answer in the centre.",
    "Block first, dream later: stop every line of two before you build your own.",
    "Nine cells on the board, nine lives for the cat. That is why draws are his.",
    "Noughts are O, crosses are X, and this footer is neither.",
    "The right mouse button plays too. Use whichever finger feels lucky.",
    "Every new game brings a new line down here. There are 62 to collect.",
    "Seen this one before? It was a different game then.",
    "A person's win gets a cheerful tune; the computer's win gets a sad one.",
    "The window's close button ends the game just as Escape does.",
    "Quit in the command box ends the game at once. No questions asked.",
    "Want a quick win? Set the computer to Comfy and go for a fork.",
    "Hard has studied every line of the board. All eight of them. Twice.",
    "Comfy picks one move in three at random. Call it creative freedom.",
    "Eazy plays well eight times out of nine, then stares out of the window.",
    "Changed a role or a mark mid-game? It takes effect at the next move.",
    "X does not always start here: Player 1 does, whatever its mark.",
    "Against Hard, a Cat's Game counts as a moral victory.",
    "Not sure whose turn it is? The box at the top of the panel knows.",
    "The game keeps no score. What happens on the board stays on the board.",
    "Nothing is saved: every start is Me with X against the Computer with O.",
    "Every start plays at Comfy, for a friendly first game.",
    "Losing to Comfy once is bad luck. Losing to Comfy twice is a pattern.",
    "Ready for the real thing? Choose Hard and try to hold the draw.",
    "A draw against Hard is perfect play. A win against Hard is a miracle.",
    "Muting stops the sounds, not the game. Every move still counts.",
    "When two of your marks share an open line, the third cell wins it.",
    "Start in a corner: an opponent who skips the centre is in trouble.",
    "A click for each move, a chirp for GO and a little tune at the end.",
    "Computer against itself and bored? Press GO for a rematch any time.",
    "The computer answers the moment your mark lands. It has been waiting.",
    "Thank you for playing Noughtcross. The cat sends its regards.",
};

namespace {

// Every text fits the footer row, shows the same in code page 437 as in ASCII,
// and appears only once.
consteval bool FooterTextsFit() {
  // The loop starts at 1 because the placeholder entry 0 is empty and would fail the length test.
  for (int i = 1; i <= kFooterCount; ++i) {
    // Too few initialisers are legal and leave null pointers at the end of the table. They are
    // caught here, before a string_view is built, which must not be done from null.
    if (kFooterTexts[i] == nullptr) return false;
    const std::string_view text = kFooterTexts[i];
    // ShowFooterText blanks kFooterWidth cells before it prints, so the tail of a longer text
    // would stay behind under the next footer.
    if (text.empty() || text.size() > kFooterWidth) return false;
    for (char c : text) {
      // The range is codes 32 to 126. A byte above 127 fails whether char is signed or not: 0xE2
      // is -30 when signed, below 32, and 226 when unsigned, above 126.
      if (c < ' ' || c > '~') return false;
    }
    // This compares characters, not pointers, and meets each pair once. PickFooterIndex only
    // avoids repeating a number, so equal texts under two numbers could look like an unchanged
    // footer.
    for (int j = 1; j < i; ++j) {
      if (text == kFooterTexts[j]) return false;
    }
  }
  return true;
}
// The check runs in the compiler and costs nothing at run time; a failure does not say which entry
// is at fault.
static_assert(FooterTextsFit());

}  // namespace
