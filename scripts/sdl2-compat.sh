#!/usr/bin/env bash
# Prints the path of sdl2-compat's SDL2 library (SDL2's interface over
# SDL3), which a program linked with SDL2 runs on when SDL_DYNAMIC_API names
# it; fails when this system has none (Debian 12 offers none, Debian 13 offers
# it as libsdl2-compat, which scripts/setup.sh --tests installs), or when it
# is the system's SDL2 itself (from Debian 14 on), which every test runs on
# anyway.
set -euo pipefail
libraries=/usr/lib/$(dpkg-architecture -q DEB_HOST_MULTIARCH)
library=$libraries/sdl2-compat/libSDL2-2.0.so.0
if [[ ! -e $library ]]; then
  echo "no sdl2-compat here: the tests run on classic SDL2 only" >&2
  exit 1
fi
if [[ $(realpath "$library") == "$(realpath "$libraries/libSDL2-2.0.so.0")" ]]; then
  echo "this system's SDL2 is sdl2-compat: the tests run on it, and on no classic SDL2" >&2
  exit 1
fi
echo "$library"
