#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# The tests need libraries that only "setup.sh --tests" installs.
scripts/build.sh -DBUILD_TESTING=OFF
exec ./build/noughtcross
