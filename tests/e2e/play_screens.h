// What the board shows after a move or a new game, as read from the window.
#pragma once

#include "e2e/x_session.h"

// An X fills the centre cell.
bool XInCentreCell(const Screenshot& shot);
// An O stands in some cell other than the centre.
bool OInSomeOtherCell(const Screenshot& shot);
// The board is empty, as GO leaves it.
bool BoardCleared(const Screenshot& shot);
