// The two reports of the mouse buttons, the X server's and SDL's: what the
// game's next reads of the mouse see after each sequence.
#include "platform/sdl/button_reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/input_state.h"
#include "platform/screen_services.h"

namespace {

enum class Source { kCore, kSdl, kReal, kXInput, kRawPress, kRawRelease, kDesktop, kActive, kRead };

struct Report {
  Source source;
  // For kReal, kXInput and the raw events: whether the server says the left
  // button is held;
  // for kActive: whether the window is active.
  bool down;
};

constexpr Report CoreDown{Source::kCore, true}, CoreUp{Source::kCore, false};
constexpr Report SdlDown{Source::kSdl, true}, SdlUp{Source::kSdl, false};
constexpr Report RealUp{Source::kReal, false}, RealHeld{Source::kReal, true};
// An XInput 2 press that SDL does not report: the press a desktop passes on
// once it has activated the window, or its copy of one it took for itself.
constexpr Report XInputUp{Source::kXInput, false}, XInputHeld{Source::kXInput, true};
// XInput 2's raw events, sent whoever takes the press itself.
constexpr Report RawPressHeld{Source::kRawPress, true}, RawReleaseUp{Source::kRawRelease, false};
// A press made with Alt or Super, from either source.
constexpr Report DesktopDown{Source::kDesktop, true};
constexpr Report Inactive{Source::kActive, false}, Active{Source::kActive, true};
// The game reads the mouse.
constexpr Report Read{Source::kRead, false};

// What the server says is held, for the raw events.
int LeftHeld() {
  return 1;
}
int NoneHeld() {
  return 0;
}

// The left button as the game's reads of the mouse see it: those among the
// reports, then two more.
std::vector<int> ReadsAfter(const std::vector<Report>& reports) {
  std::vector<int> reads;
  const auto read = [&] {
    int32_t x, y, wheel, buttons;
    // -1: the window is inactive and the read says nothing.
    reads.push_back(ReadMouse(x, y, wheel, buttons) == 0 ? buttons & 1 : -1);
  };
  ResetInputState();
  ResetButtonReports();
  ReportWindowActive(true);
  MovePointerToPixel(100, 100);
  for (const Report& report : reports) {
    switch (report.source) {
      case Source::kCore:
        ReportServerButton(0, report.down);
        break;
      case Source::kSdl:
        ReportSdlButton(0, report.down);
        break;
      case Source::kReal:
        ReportRealButtons(report.down ? 1 : 0);
        break;
      case Source::kXInput:
        ReportXInputPress(report.down ? 1 : 0, false);
        break;
      case Source::kRawPress:
        ReportRawPress(report.down ? LeftHeld : NoneHeld);
        break;
      case Source::kRawRelease:
        ReportRawRelease(report.down ? LeftHeld : NoneHeld);
        break;
      case Source::kDesktop:
        ReportDesktopPress(0);
        break;
      case Source::kActive:
        ReportWindowActive(report.down);
        break;
      case Source::kRead:
        read();
        break;
    }
  }
  read();
  read();
  return reads;
}

TEST(ButtonReportsTest, EachClickCountsOnceWhicheverSourcesReportIt) {
  const struct {
    const char* what;
    std::vector<Report> reports;
    std::vector<int> reads;
  } cases[] = {
      {"a click, both sources in turn (classic SDL2)",
       {CoreDown, SdlDown, Read, CoreUp, Read, SdlUp},
       {1, 0, 0, 0}},
      {"a quick click, both sources", {CoreDown, SdlDown, CoreUp, SdlUp}, {1, 0}},
      {"a held button, both sources", {CoreDown, SdlDown}, {1, 1}},
      {"a click from SDL alone (SDL3)", {SdlDown, Read, SdlUp}, {1, 0, 0}},
      {"a quick click from SDL alone", {SdlDown, SdlUp}, {1, 0}},
      {"a held button from SDL alone", {SdlDown}, {1, 1}},
      {"a click from the server alone", {CoreDown, CoreUp}, {1, 0}},
      // Held, then released while the window was away: SDL's memory is stale
      // and it drops the next press, reporting only the release.
      {"SDL's stale press dropped, SDL alone", {SdlDown, Read, RealUp, Read, SdlUp}, {1, 0, 1, 0}},
      {"SDL's stale press dropped, the server reports it",
       {SdlDown, Read, RealUp, Read, CoreDown, CoreUp, Read, SdlUp},
       {1, 0, 1, 0, 0}},
      // Released elsewhere and pressed again before the pointer came back:
      // SDL's release belongs to that press.
      {"a release after the pointer came back with the button held",
       {SdlDown, Read, RealHeld, Read, SdlUp},
       {1, 1, 0, 0}},
      {"nothing but the real state", {RealUp}, {0, 0}},
      {"the real state says held", {RealHeld}, {1, 1}},
      // The desktop holds the press back, activates the window and passes the
      // press on; SDL3 reported the click already and drops what is passed on.
      {"a click on the inactive window, passed on once it is active",
       {Inactive, SdlDown, SdlUp, Read, Active, Read, XInputUp},
       {-1, 0, 1, 0}},
      {"a button held on the inactive window until it is active",
       {Inactive, SdlDown, Read, Active, RealHeld, Read, XInputHeld, Read, SdlUp},
       {-1, 1, 1, 0, 0}},
      {"a click on the inactive window that is not passed on",
       {Inactive, SdlDown, SdlUp, Active},
       {0, 0}},
      {"a click passed on after SDL reported it on the active window",
       {SdlDown, SdlUp, Read, XInputUp},
       {1, 0, 0}},
      {"a click on the active window before anything was passed on",
       {Inactive, CoreDown, CoreUp, Active, SdlDown, SdlUp, Read, XInputUp},
       {1, 0, 0}},
      // The desktop took the press for itself and kept it.
      {"a click that only the raw events tell of", {RawPressHeld, Read, RawReleaseUp}, {1, 0, 0}},
      {"a click the raw events and both sources report",
       {RawPressHeld, CoreDown, SdlDown, Read, RawReleaseUp, CoreUp, Read, SdlUp},
       {1, 0, 0, 0}},
      {"a quick click the raw events and SDL report",
       {RawPressHeld, SdlDown, RawReleaseUp, SdlUp},
       {1, 0}},
      {"raw events while the window is inactive",
       {Inactive, RawPressHeld, Read, Active},
       {-1, 0, 0}},
      // Alt or Super held: the desktop moves the window, the game plays nothing.
      {"a press with Alt that SDL alone reports (SDL3)", {DesktopDown, Read, SdlUp}, {0, 0, 0}},
      {"a press with Alt, both sources",
       {DesktopDown, DesktopDown, Read, CoreUp, SdlUp},
       {0, 0, 0}},
      {"a click after one with Alt", {DesktopDown, SdlUp, SdlDown, Read, SdlUp}, {1, 0, 0}},
      {"a click after one with Alt whose release SDL missed",
       {DesktopDown, RealUp, SdlDown, Read, SdlUp},
       {1, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadsAfter(c.reports), c.reads) << c.what;
  }
}

}  // namespace
