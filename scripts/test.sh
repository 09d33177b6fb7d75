#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit, headless and
# end-to-end suites (the end-to-end tests start their own X server and sound
# server), the program under GNOME and KDE on X11 and Wayland
# (scripts/test-desktops.sh), the Debian package checked, installed, played and
# purged in throwaway chroots (scripts/test-package.sh), the Windows build under
# Wine (scripts/test-windows.sh), and both built a second time to the same
# bytes (scripts/test-reproducible.sh). Nothing of the game is installed here.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
scripts/build.sh -DBUILD_TESTING=ON
ctest --test-dir build --output-on-failure -j2
scripts/test-desktops.sh
scripts/test-package.sh
scripts/test-windows.sh
scripts/test-reproducible.sh
