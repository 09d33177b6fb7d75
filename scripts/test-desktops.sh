#!/usr/bin/env bash
# Runs the program under the desktops of the table in tests/desktop: GNOME and
# KDE, each on X11 and on Wayland, Xfce, MATE, Cinnamon, the openbox of LXDE
# and LXQt, labwc (where the release has it) and sway. The tests start each
# desktop headless, once for its whole table; where the release has
# sdl2-compat, the table runs again on it. --all adds what fails now and then
# for reasons not yet known (README, Desktops): labwc's click on the inactive
# window through wlrctl's virtual pointer, lost now and then on Debian 13 too,
# and on testing (Debian 14) the whole of labwc 0.20. scripts/test.sh runs
# this once without --all; the sanitizer builds of CI leave it out.
set -euo pipefail
cd "$(dirname "$0")/.."
filter=-DesktopTest/Labwc.AClickOnTheInactiveWindow*
. /etc/os-release
[[ ${VERSION_CODENAME:-} != forky ]] || filter+=:DesktopTest/Labwc.*
case "${1:-}" in
  "") ;;
  --all) filter=* ;;
  *)
    echo "usage: $0 [--all]" >&2
    exit 2
    ;;
esac
scripts/setup.sh --tests
scripts/build.sh -DBUILD_TESTING=ON
cmake --build build --target desktop_tests sdl_report -j"$(nproc)"
sdl=$(build/sdl_report)
echo "== the desktops, on $sdl"
timeout 600 build/desktop_tests --gtest_filter="$filter"
if compat=$(scripts/sdl2-compat.sh 2>/dev/null); then
  sdl=$(SDL_DYNAMIC_API=$compat build/sdl_report)
  echo "== the desktops again, on $sdl"
  SDL_DYNAMIC_API=$compat timeout 600 build/desktop_tests --gtest_filter="$filter"
fi
