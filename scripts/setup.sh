#!/usr/bin/env bash
# Installs the Debian packages the build needs (and, with --tests, those the tests
# need) that are not installed yet. Does nothing when everything is there.
set -euo pipefail

packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libpng-dev
  libpulse-dev unifont libgtest-dev googletest)
case "${1:-}" in
  "") ;;
  # The desktops the tests start: GNOME's mutter and KDE's KWin (with the
  # frame Plasma draws), on X11 and as Wayland compositors with Xwayland, each
  # on a bus of its own, drawing with Mesa's software renderer.
  --tests) packages+=(xvfb xauth libx11-dev libxtst-dev fluxbox pulseaudio
    pulseaudio-utils mutter kwin-x11 kwin-wayland kwin-style-breeze xwayland dbus
    libgl1-mesa-dri) ;;
  # The Windows build (POSIX threads for std::thread), its installer and the
  # source archive's version, and Wine to test it.
  --windows) packages+=(g++-mingw-w64-x86-64-posix nsis dpkg-dev git) ;;
  --windows-tests) packages+=(g++-mingw-w64-x86-64-posix nsis dpkg-dev git wine64 xvfb xauth
    libx11-dev libxtst-dev) ;;
  *)
    echo "usage: $0 [--tests | --windows | --windows-tests]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [[ $status == installed ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
