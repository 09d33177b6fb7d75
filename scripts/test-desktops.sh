#!/usr/bin/env bash
# Runs the program under GNOME and KDE, each on X11 and on Wayland
# (tests/desktop): the tests start each desktop headless, once for its whole
# table. scripts/test.sh runs this once; the sanitizer builds of CI leave it out.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
scripts/build.sh -DBUILD_TESTING=ON
cmake --build build --target desktop_tests -j"$(nproc)"
timeout 600 build/desktop_tests
