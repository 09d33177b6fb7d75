// PlaySoundFile: the cue of that name, decoded once when the page opened,
// through Web Audio; a cue that did not load is silence, as on the desktop.
#include <string>

#include "platform/screen_services.h"

extern "C" {
// Page (web_page.js): starts the cue whose file is named `name`, ending the one
// that plays.
void nc_play_cue(const char* name, int length);
}

void PlaySoundFile(const std::string& path) {
  const auto separator = path.find_last_of('/');
  const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
  nc_play_cue(name.data(), static_cast<int>(name.size()));
}
