// The desktop's scale from the X server: the resource database's Xft.dpi,
// else the XSETTINGS manager's Xft/DPI, and the events that tell of a change
// in either.
#include <X11/Xatom.h>

#include <string>

#include "platform/core/display_scale.h"
#include "platform/sdl/sdl_x11.h"
#include "platform/sdl/xft_dpi.h"

namespace {

// THREADING: main thread only.
struct DpiSources {
  Window root = None;
  Atom resourceManager = None;
  Atom settingsSelection = None;  // _XSETTINGS_S<screen>, owned by the manager
  Atom settings = None;           // the manager's window's property
  Atom manager = None;            // announces a new owner of a selection
  Window settingsOwner = None;
};
DpiSources sources;

// The bytes of a property, whatever its type; empty when there is none.
std::string PropertyBytes(Display* display, Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  std::string bytes;
  if (XGetWindowProperty(display, window, property, 0, 1 << 20, False, AnyPropertyType, &type,
                         &format, &count, &left, &data) == Success &&
      data != nullptr && format == 8) {
    bytes.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return bytes;
}

// Asks for `mask` on a window that others select on too: the masks of one
// client replace each other.
void SelectAlso(Display* display, Window window, long mask) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes)) {
    XSelectInput(display, window, attributes.your_event_mask | mask);
  }
}

void WatchSettingsOwner(Display* display) {
  sources.settingsOwner = XGetSelectionOwner(display, sources.settingsSelection);
  if (sources.settingsOwner != None) {
    SelectAlso(display, sources.settingsOwner, PropertyChangeMask | StructureNotifyMask);
  }
}

}  // namespace

void WatchDesktopDpi(Display* display) {
  const int screen = DefaultScreen(display);
  sources.root = RootWindow(display, screen);
  sources.resourceManager = XInternAtom(display, "RESOURCE_MANAGER", False);
  const std::string selection = "_XSETTINGS_S" + std::to_string(screen);
  sources.settingsSelection = XInternAtom(display, selection.c_str(), False);
  sources.settings = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
  sources.manager = XInternAtom(display, "MANAGER", False);
  // A new XSETTINGS manager announces itself to the root window's structure
  // listeners.
  SelectAlso(display, sources.root, PropertyChangeMask | StructureNotifyMask);
  WatchSettingsOwner(display);
}

int DesktopDpi(Display* display) {
  const std::string resources = PropertyBytes(display, sources.root, sources.resourceManager);
  if (const auto dpi = XftDpiInResources(resources)) return *dpi;
  if (sources.settingsOwner != None) {
    const std::string settings = PropertyBytes(display, sources.settingsOwner, sources.settings);
    const auto* data = reinterpret_cast<const unsigned char*>(settings.data());
    if (const auto dpi = XftDpiInXSettings(data, settings.size())) return *dpi;
  }
  return kUnscaledDpi;
}

bool MayChangeDesktopDpi(Display* display, const XEvent& event) {
  switch (event.type) {
    case PropertyNotify:
      return (event.xproperty.window == sources.root &&
              event.xproperty.atom == sources.resourceManager) ||
             (event.xproperty.window == sources.settingsOwner &&
              event.xproperty.atom == sources.settings);
    // The manager has gone; a new one announces itself.
    case DestroyNotify:
      if (event.xdestroywindow.window != sources.settingsOwner) return false;
      sources.settingsOwner = None;
      return true;
    case ClientMessage:
      if (event.xclient.window != sources.root || event.xclient.message_type != sources.manager ||
          static_cast<Atom>(event.xclient.data.l[1]) != sources.settingsSelection) {
        return false;
      }
      WatchSettingsOwner(display);
      return true;
    default:
      return false;
  }
}
