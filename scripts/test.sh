#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit, headless and
# end-to-end suites (the end-to-end tests start their own X server and sound
# server), the program under GNOME and KDE on X11 and Wayland
# (scripts/test-desktops.sh), the Debian package checked, installed, played and
# purged in throwaway systems of this machine's release
# (scripts/test-package.sh), the Windows build under Wine
# (scripts/test-windows.sh), and both built a second time to the same bytes
# (scripts/test-reproducible.sh). Nothing of the game is installed here.
# Where the release has sdl2-compat (SDL2's interface over SDL3), the
# end-to-end tests and the desktops run on it as well as on classic SDL2.
# --no-windows leaves the Windows build out, as does a machine that has no Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
windows=true
case "${1:-}" in
  "") ;;
  --no-windows) windows=false ;;
  *)
    echo "usage: $0 [--no-windows]" >&2
    exit 2
    ;;
esac
scripts/setup.sh --tests
scripts/build.sh -DBUILD_TESTING=ON
sdl=$(build/sdl_report)
echo "== the unit and end-to-end tests, on $sdl"
ctest --test-dir build --output-on-failure -j2
if compat=$(scripts/sdl2-compat.sh); then
  # sdl_report fails unless that library is the one loaded.
  sdl=$(SDL_DYNAMIC_API=$compat build/sdl_report)
  echo "== the end-to-end tests again, on $sdl"
  SDL_DYNAMIC_API=$compat ctest --test-dir build --output-on-failure -L e2e
fi
scripts/test-desktops.sh
scripts/test-package.sh
# scripts/setup.sh --tests installs Wine where this release and architecture
# have it.
wine=$(sed -n 's/^NC_WINE:FILEPATH=//p' build/CMakeCache.txt)
if $windows && [[ ! -x $wine ]]; then
  # shellcheck source=/dev/null
  echo "== the Windows tests are skipped: Debian $(. /etc/os-release && echo "${VERSION_ID:-$VERSION_CODENAME}")" \
    "has no Wine for $(dpkg --print-architecture)"
  windows=false
fi
if $windows; then
  scripts/test-windows.sh
  scripts/test-reproducible.sh
else
  scripts/test-reproducible.sh --no-windows
fi
