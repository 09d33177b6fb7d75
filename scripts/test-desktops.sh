#!/usr/bin/env bash
# Runs the program under the desktops of the table in tests/desktop: GNOME and
# KDE, each on X11 and on Wayland, Xfce, MATE, Cinnamon, the openbox of LXDE
# and LXQt, labwc (where the release has it) and sway. The tests start each
# desktop headless, once for its whole table; where the release has
# sdl2-compat, the table runs again on it. scripts/test.sh runs this once; the
# sanitizer builds of CI leave it out.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $# -gt 0 ]]; then
  echo "usage: $0" >&2
  exit 2
fi
scripts/setup.sh --tests
scripts/build.sh -DBUILD_TESTING=ON
cmake --build build --target desktop_tests sdl_report -j"$(nproc)"
sdl=$(build/sdl_report)
echo "== the desktops, on $sdl"
timeout 600 build/desktop_tests
if compat=$(scripts/sdl2-compat.sh 2>/dev/null); then
  sdl=$(SDL_DYNAMIC_API=$compat build/sdl_report)
  echo "== the desktops again, on $sdl"
  SDL_DYNAMIC_API=$compat timeout 600 build/desktop_tests
fi
