#include "ui/footer.h"

#include <string>

#include "platform/screen_services.h"

void PickFooterIndex() {
  const int32_t previous = footerIndex;
  // Every attempt reseeds before it draws, until the number differs from the
  // one on show.
  do {
    footerIndex = DrawRandom(kFooterCount);
  } while (footerIndex > kFooterCount || footerIndex < 1 || footerIndex == previous);
}

void ShowFooterText() {
  MoveCursor(30, 2);
  SetTextColour(15, 13);
  PrintText(std::string(77, ' '), false);
  MoveCursor(30, 2);
  if (footerIndex >= 1 && footerIndex <= kFooterCount) PrintText(kFooterTexts[footerIndex], false);
  Pause(100);
}
