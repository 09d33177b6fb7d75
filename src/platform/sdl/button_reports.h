// The mouse buttons as two sources report them, merged into the shared input
// state (platform/core/input_state.h) so that each press counts once:
// - the X server: its core button events, where it sends them (classic
//   SDL2's X11 driver takes the window's buttons that way), or the buttons
//   it says are held right after an XInput 2 press. SDL3's X11 driver (SDL2
//   programs get it through sdl2-compat) selects the window's buttons through
//   XInput 2, and the server then sends that connection no core button events
//   at all; the XInput 2 events reach SDL_SYSWMEVENT only as copies whose
//   data is already freed, which still tell that a button went down.
// - SDL's button events.
// Which sources report is seen at run time, event by event: where both do,
// the second report of a press or release changes nothing.
//
// SDL remembers the buttons it last reported and drops a press that repeats
// that state. A release made while the window had neither the pointer nor the
// focus leaves its memory stale, and the next real press is dropped; only its
// release arrives. Such a release of a button that, as far as the game knows,
// SDL never reported pressed is that whole click.
//
// The click that activates the window: a desktop on X11 holds the press back
// for itself, activates the window and then passes the press on. On classic
// SDL2 the window sees that press only once it is active. SDL3 takes presses
// from the mouse device itself, which the desktop does not hold back, so the
// click arrives while the window is still inactive; the press the desktop
// passes on comes from the server's pointer as a whole, and SDL3 drops it
// (the XInput 2 copy still arrives). So presses made while the window is
// inactive are held back: a button still held when it becomes active is read
// then (ReportRealButtons), and the last click counts when the desktop passes
// it on.
//
// A desktop may also keep a press on the active window for itself: mutter on
// X11 takes every press through a grab of its own and discards one it cannot
// yet match to a window, as on a window just mapped or just moved, so the
// window never hears of that click. XInput 2's raw events, which SDL selects
// on the root window, still tell that a button of some device went down or up,
// wherever the pointer was; the server then says which buttons are held.
#pragma once

// THREADING: main thread only (the event handling).
void ResetButtonReports();
// Bits as input_state.h numbers them: 0 left, 1 right, 2 middle, 3 and 4
// the extra buttons. The pointer position is set before each report.
void ReportServerButton(int bit, bool down);
void ReportSdlButton(int bit, bool down);
// A press made with Alt or Super held, with which desktops move and resize
// windows: the desktop's, from whichever source. Where the desktop takes it
// through a grab of the server's pointer, classic SDL2 never sees it, but
// SDL3 still reports it from the mouse device; neither that press nor its
// release counts.
void ReportDesktopPress(int bit);
// The buttons the server says are held now (`mask` in the same bits), read
// when the window gets the pointer or the focus back: the buttons held and
// no others.
void ReportRealButtons(int mask);
// The window became active or inactive.
void ReportWindowActive(bool active);
// An XInput 2 press reached the window: `held` the buttons the server says
// are held now, and whether SDL reports a press of its own for it. A press
// SDL does not report, on the active window while a click is held back, is
// that click, passed on by the desktop.
void ReportXInputPress(int held, bool sdlReportsIt);
// A raw press or release, of any click on the screen: `held` asks the server
// which buttons are held now, only while the window is active. For a press it
// leaves out the buttons of a press that is not the window's: the pointer
// elsewhere, a window above it, or a modifier that desktops move windows
// with. On the active window, a held button counts as pressed and a button no
// longer held as released.
void ReportRawPress(int (*held)());
void ReportRawRelease(int (*held)());
