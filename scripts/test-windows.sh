#!/usr/bin/env bash
# Builds the Windows version with its tests (scripts/build-windows.sh), then
# runs the platform, game and Windows backend test suites under Wine, prints
# how long the Windows backend's pauses last, and runs the end-to-end tests
# against noughtcross.exe under Wine in an Xvfb of their own. Wine runs in a
# fresh prefix in a temporary folder, started once.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
scripts/build-windows.sh -DBUILD_TESTING=ON
cmake --build build-windows --target platform_tests game_tests win32_tests pause_benchmark \
  game_thread_throws -j2

# The end-to-end tests run on this machine: they drive Wine through X.
host=build-windows/host
cmake -S . -B "$host" -DNC_WINDOWS_EXE="$PWD/build-windows/noughtcross.exe" -DNC_WINE_TESTS=ON \
  >/dev/null
cmake --build "$host" --target wine_e2e_tests -j2

# Wine's loader as the end-to-end tests were built to run it, and the server
# that lies beside it.
wine=$(sed -n 's/^NC_WINE:FILEPATH=//p' "$host/CMakeCache.txt")
wineserver=$(dirname "$wine")/wineserver
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINELOADER=$wine WINEDEBUG=-all
# No offer to fetch Wine's .NET and HTML engines: there is no network.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "Creating a Wine prefix in $WINEPREFIX"
# No display while the prefix is made: nothing should open a window.
env -u DISPLAY timeout 300 "$wine" wineboot --init
# The prefix is finished by processes that outlive wineboot: a test started
# before they end can find no kernel32.dll.
timeout 300 "$wineserver" -w
env -u DISPLAY ctest --test-dir build-windows -L windows --output-on-failure
env -u DISPLAY timeout 60 "$wine" build-windows/pause_benchmark.exe
# Wine's server goes on to serve the end-to-end tests' own display.
"$wineserver" -w
ctest --test-dir "$host" -L windows --output-on-failure
