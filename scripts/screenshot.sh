#!/usr/bin/env bash
# Remakes docs/screenshot.png: builds the game, plays it in an Xvfb of its own
# to a won game and saves the window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
scripts/build.sh -DBUILD_TESTING=ON
cmake --build build -j"$(nproc)" --target take_screenshot
mkdir -p docs
build/take_screenshot build/noughtcross docs/screenshot.png
echo "wrote docs/screenshot.png"
