#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; the end-to-end tests
# start their own X server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
scripts/build.sh -DBUILD_TESTING=ON
ctest --test-dir build --output-on-failure -j2
