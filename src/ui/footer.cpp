#include "ui/footer.h"

#include <string>

#include "platform/screen_services.h"
#include "ui/colours.h"
#include "ui/places.h"

void PickFooterIndex() {
  const int32_t previous = footerIndex;
  // Every attempt reseeds before it draws, until the number differs from the
  // one on show.
  do {
    footerIndex = DrawRandom(kFooterCount);
  } while (footerIndex > kFooterCount || footerIndex < 1 || footerIndex == previous);
}

void ShowFooterText() {
  MoveCursor(kFooterCell.row, kFooterCell.column);
  SetTextColour(kScreenTextColour, kBackgroundColour);
  PrintText(std::string(kFooterWidth, ' '), false);
  MoveCursor(kFooterCell.row, kFooterCell.column);
  if (footerIndex >= 1 && footerIndex <= kFooterCount) PrintText(kFooterTexts[footerIndex], false);
  Pause(100);
}
