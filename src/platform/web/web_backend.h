// What the files of the browser backend share. Everything runs on the page's
// one thread: the game's pauses unwind to the browser's event loop
// (asyncify), and the page's events call into the backend between them.
#pragma once

#include "platform/core/display_scale.h"

// The canvas's backing store in device pixels, as the page last laid it out.
PixelSize CanvasSize();

// Shows the screen on the canvas if it changed since it was last shown.
void PresentIfChanged();
