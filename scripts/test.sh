#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit, headless and
# end-to-end suites (the end-to-end tests start their own X server and sound
# server), the program under the desktops of the release: GNOME and KDE on X11
# and Wayland, Xfce, Cinnamon, openbox, labwc and sway
# (scripts/test-desktops.sh), the Debian package checked, installed, played and
# purged in throwaway systems of this machine's release
# (scripts/test-package.sh), the Windows build under Wine
# (scripts/test-windows.sh), the web build in Chromium and Firefox
# (scripts/test-web.sh), and all three built a second time to the same bytes
# (scripts/test-reproducible.sh). Nothing of the game is installed here.
# Where the release has sdl2-compat (SDL2's interface over SDL3), the
# end-to-end tests and the desktops run on it as well as on classic SDL2.
# --no-windows leaves the Windows build out, as does a machine that has no Wine;
# a machine without the web build's emscripten or its browsers leaves the web
# build out.
# --arch ARCH [--no-window-tests] tests the game for another Debian
# architecture instead, where scripts/setup.sh --cross ARCH was run (the
# throwaway system of scripts/test-arch.sh): the package built for it with
# its unit and headless tests, then the end-to-end tests, which
# --no-window-tests leaves out.
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: $0 [--no-windows | --arch ARCH [--no-window-tests]]"
windows=true
case "${1:-}" in
  "") ;;
  --no-windows) windows=false ;;
  --arch)
    arch=${2:?$usage}
    [[ ${3:-} == "" || ${3:-} == --no-window-tests ]] || {
      echo "$usage" >&2
      exit 2
    }
    scripts/setup.sh --cross "$arch"
    echo "== the package for $arch, with its unit and headless tests"
    scripts/package.sh --arch "$arch" dist-"$arch"
    [[ -z ${3:-} ]] || exit 0
    # The same build outside the package, for the tests that need the window
    # and the sound server: the game and its tests are $arch's, the X server,
    # window manager and sound servers this machine's.
    gnu=$(dpkg-architecture -a "$arch" -q DEB_HOST_GNU_TYPE)
    scripts/build.sh -DBUILD_TESTING=ON -DCMAKE_SYSTEM_NAME=Linux \
      -DCMAKE_SYSTEM_PROCESSOR="$(dpkg-architecture -a "$arch" -q DEB_HOST_GNU_CPU)" \
      -DCMAKE_CXX_COMPILER="$gnu-g++" -DPKG_CONFIG_EXECUTABLE="/usr/bin/$gnu-pkg-config"
    skip=()
    if [[ $(dpkg-architecture -a "$arch" -q DEB_HOST_ARCH_ENDIAN) != \
      "$(dpkg-architecture -q DEB_HOST_ARCH_ENDIAN)" ]]; then
      # What qemu-user gets wrong for a guest of the other byte order, not the
      # game. The pixels of a shared-memory image (MIT-SHM) reach this
      # machine's X server in the guest's byte order, which the server reads
      # in its own: the tests' X server runs without MIT-SHM, and the game
      # draws through the X protocol, which converts. And a futex with
      # priority inheritance holds the owner's thread id, which the host's
      # kernel reads in its own byte order: libpulse's threaded main loop,
      # whose mutexes have it, waits for ever.
      export NC_XVFB_WITHOUT_MIT_SHM=1
      echo "== skipped on $arch under qemu-user, whose priority-inheritance futexes" \
        "hang libpulse's threaded main loop for a guest of the other byte order:" \
        "the sound server tests (SoundServerTest)"
      skip=(-E SoundServerTest)
    fi
    # What a running system's boot makes and a throwaway one lacks: logind's
    # folders in /run, without which WirePlumber's logind monitor fails and
    # it sets no default sink.
    systemd-tmpfiles --create --prefix=/run/systemd
    echo "== the end-to-end tests of the $arch build"
    ctest --test-dir build --output-on-failure -L e2e "${skip[@]}"
    exit
    ;;
  *)
    echo "$usage" >&2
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
reproducible=()
if $windows; then
  scripts/test-windows.sh
else
  reproducible+=(--no-windows)
fi
# scripts/setup.sh --tests installs these where this release and
# architecture have them.
web=true
for program in em++ chromium firefox-esr npm; do
  command -v "$program" >/dev/null && continue
  echo "== the web tests are skipped: Debian $(. /etc/os-release && echo "${VERSION_ID:-$VERSION_CODENAME}")" \
    "has no $program for $(dpkg --print-architecture)"
  web=false
  break
done
if $web; then
  scripts/test-web.sh
else
  reproducible+=(--no-web)
fi
scripts/test-reproducible.sh "${reproducible[@]}"
