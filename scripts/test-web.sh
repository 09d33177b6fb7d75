#!/usr/bin/env bash
# Tests the web build in real browsers, headless: builds the page
# (scripts/build-web.sh), installs what the tests need (scripts/setup.sh
# --tests: the browsers, and the pinned puppeteer-core through npm ci), builds
# web_first_screens in build-web/tests and writes the headless backend's
# first screens with it, then runs tests/web in Debian's Chromium and then
# in Firefox ESR, one line of results for each, and stops at the first
# failure, which it shows in full. NC_WEB_VERBOSE=1 lists every test with its
# time. Runs as root or not.
set -euo pipefail
cd "$(dirname "$0")/.."

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Quiet unless it fails.
quietly() {
  "$@" >"$log" 2>&1 || {
    cat "$log" >&2
    echo "$0: failed: $*" >&2
    return 1
  }
}

# The browsers, the sound server and the pinned puppeteer-core (npm ci).
quietly scripts/setup.sh --tests
quietly scripts/build-web.sh

tests=build-web/tests
quietly cmake -S . -B "$tests" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
quietly cmake --build "$tests" --target web_first_screens -j"$(nproc)"
export NC_WEB_FIRST_SCREENS=$tests/first-screens.rgb
"$tests/web_first_screens" "$NC_WEB_FIRST_SCREENS"

for browser in chromium firefox; do
  NC_WEB_BROWSER=$browser node tests/web/run.mjs tests/web/*.test.mjs
done
