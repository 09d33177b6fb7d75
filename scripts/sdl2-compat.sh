#!/usr/bin/env bash
# Prints the path of sdl2-compat's SDL2 library (SDL2's interface over
# SDL3), which a program linked with SDL2 runs on when SDL_DYNAMIC_API names
# it; fails when this system has none (Debian 12 offers none, Debian 13 offers
# it as libsdl2-compat, which scripts/setup.sh --tests installs).
set -euo pipefail
library=/usr/lib/$(dpkg-architecture -q DEB_HOST_MULTIARCH)/sdl2-compat/libSDL2-2.0.so.0
if [[ ! -e $library ]]; then
  echo "no sdl2-compat here: the tests run on classic SDL2 only" >&2
  exit 1
fi
echo "$library"
