// PlaySoundFile records each cue with its virtual time instead of playing it.
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/headless/headless_internal.h"
#include "platform/screen_services.h"

namespace {

// THREADING: the headless backend runs everything on the test's thread.
std::vector<PlayedCue> cues;

}  // namespace

void ResetSoundLog() {
  cues.clear();
}

void PlaySoundFile(const std::string& path) {
  cues.push_back({path, VirtualNow()});
}

const std::vector<PlayedCue>& PlayedCues() {
  return cues;
}

void ClearPlayedCues() {
  cues.clear();
}

std::string CueName(const std::string& path) {
  const auto slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}
