#!/usr/bin/env bash
# Installs the Debian packages that are not installed yet: always those the
# build needs, which debian/control's Build-Depends lists; with --tests also
# those only the tests need; with --package what building the Debian package
# needs besides; with --windows the cross compiler of the Windows build; with
# --web the release's emscripten, which builds the game for a browser; with
# --qemu what scripts/test-arch.sh needs on this machine; with --cross ARCH
# what building and testing for another Debian architecture needs, in a system
# that has ARCH among dpkg's architectures (the throwaway system of
# scripts/test-arch.sh). Does nothing when everything is there.
set -euo pipefail
cd "$(dirname "$0")/.."

# What the tests build with, and the programs that the end-to-end tests start;
# for another architecture, the first are that architecture's and the
# programs this machine's own, and systemd, whose systemd-tmpfiles makes
# logind's folders in a throwaway system (scripts/test.sh --arch).
test_libraries=(libgtest-dev libxtst-dev libxrandr-dev)
window_programs=(xvfb xauth fluxbox pulseaudio pulseaudio-utils pipewire pipewire-pulse
  wireplumber dbus systemd)

packages=()
build_dep=()
case "${1:-}" in
  "") ;;
  # git: the package is built from the committed tree (scripts/package.sh).
  --package) packages=(git) ;;
  # Everything the tests need and the build does not: the test framework; the
  # X server and window manager of the end-to-end tests, and their two sound
  # servers, PulseAudio and PipeWire with WirePlumber and its PulseAudio
  # service, each on a D-Bus session of its own, with the PulseAudio tools
  # that record and play through either; the desktops they start, GNOME's
  # mutter and KDE's KWin (with the frame Plasma draws), on X11 and as Wayland
  # compositors with Xwayland, each on a bus of its own, drawing with Mesa's
  # software renderer, and the other desktops' window managers with the
  # settings daemons their sessions start beside them (Xfce's xfwm4 and
  # xfsettingsd, MATE's marco and its settings daemon, Cinnamon's muffin, which
  # needs its settings daemon's schemas, the openbox of LXDE and LXQt) and
  # sway, with its wallpaper as Debian's configuration names it and xhost to
  # let root's clients into the Xwayland of its user, and libwayland-client for
  # the pointer device the tests give sway's and labwc's seats; the package checks
  # (lintian, the validators of the installed files, the throwaway Debian
  # systems of piuparts and autopkgtest, diffoscope when two builds differ),
  # with git for the package's source.
  --tests) packages=(git "${test_libraries[@]}" googletest "${window_programs[@]}" mutter kwin-x11
    kwin-wayland kwin-style-breeze xwayland libgl1-mesa-dri xfwm4 xfce4-settings marco
    mate-settings-daemon muffin cinnamon-settings-daemon openbox sway sway-backgrounds swaybg
    libwayland-dev x11-xserver-utils lintian desktop-file-utils
    appstream man-db piuparts mmdebstrap autopkgtest diffoscope-minimal) ;;
  # The throwaway system of the other architecture, and qemu-user with its
  # binfmt_misc entries, through which this machine runs that one's programs.
  --qemu) packages=(mmdebstrap qemu-user-static) ;;
  # Debian's cross compilers for ARCH, ARCH's libraries of the build and the
  # tests, and git for the package's source. Never here: dpkg must already
  # know ARCH, which the throwaway system does.
  --cross)
    arch=${2:?usage: $0 --cross ARCH}
    if [[ $arch != "$(dpkg --print-architecture)" ]] &&
      ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
      echo "$0: dpkg has no architecture $arch here: scripts/test-arch.sh $arch makes a system that has" >&2
      exit 2
    fi
    packages=(git "crossbuild-essential-$arch" "${test_libraries[@]/%/:$arch}"
      "${window_programs[@]}")
    build_dep=(-a "$arch")
    ;;
  # The Windows build (POSIX threads for std::thread), its zip and installer,
  # and git for the source archive they point to.
  --windows) packages=(g++-mingw-w64-x86-64-posix zip nsis git) ;;
  # The web build and its zip.
  --web) packages=(emscripten zip) ;;
  *)
    echo "usage: $0 [--tests | --package | --windows | --web | --qemu | --cross ARCH]" >&2
    exit 2
    ;;
esac

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
updated=false
update_once() {
  $updated || "${apt[@]}" update
  updated=true
}

# Where this release and architecture have them (apt offers a version of
# them), the tests take more: sdl2-compat (SDL2's interface over SDL3), on
# which the end-to-end tests run as well as on classic SDL2; Wine, which runs
# the Windows build's tests (Debian builds it for amd64 and arm64 only); labwc,
# and wlrctl, whose virtual pointer and foreign-toplevel requests click and
# close windows under labwc and sway (Debian 13 has both); the web build,
# with the browsers its tests drive (Chromium and Firefox ESR) and npm, which
# installs their driver: a node that carries its own npm conflicts with
# Debian's, which is then left out.
if [[ ${1:-} == --tests ]]; then
  # apt knows of no package before its first update.
  compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null || update_once
  web=(emscripten zip chromium firefox-esr)
  command -v npm >/dev/null || web+=(npm)
  for package in libsdl2-compat wine64 labwc wlrctl "${web[@]}"; do
    candidate=$(apt-cache policy "$package" 2>/dev/null | sed -n 's/^ *Candidate: //p')
    [[ -z $candidate || $candidate == "(none)" ]] || packages+=("$package")
  done
fi

# dpkg-checkbuilddeps (from dpkg-dev, which build-essential brings) says
# whether every Build-Depends is met.
if ! command -v dpkg-checkbuilddeps >/dev/null || ! dpkg-checkbuilddeps "${build_dep[@]}" >/dev/null 2>&1; then
  update_once
  "${apt[@]}" build-dep -y --no-install-recommends "${build_dep[@]}" ./
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [[ $status == installed ]] || missing+=("$package")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  update_once
  "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
fi

# The browser tests' driver, as package-lock.json pins it, where its browsers
# and node are there: installed anew when the lock file changed. A throwaway
# system's packages are installed from the scripts alone, without it.
if [[ ${1:-} == --tests && -f package-lock.json ]] && command -v npm >/dev/null &&
  [[ -x /usr/bin/chromium ]] && ! cmp -s package-lock.json node_modules/.package-lock-installed.json; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.package-lock-installed.json
fi
