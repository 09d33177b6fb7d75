#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, installs it, runs the
# installed game in an X server of its own and checks the installed files,
# then purges the package and checks that nothing of it is left. Needs root
# (or sudo) for apt-get.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)

scripts/setup.sh --tests
missing=()
for package in lintian desktop-file-utils appstream man-db; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [[ $status == installed ]] || missing+=("$package")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  "${apt[@]}" update
  "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
fi

scripts/package.sh
deb=dist/noughtcross_$(dpkg-parsechangelog -S Version)_$(dpkg-architecture -q DEB_HOST_ARCH).deb
echo "== lintian $deb"
lintian --fail-on error,warning "$deb"

scripts/build.sh -DBUILD_TESTING=ON
cmake --build build -j"$(nproc)" --target installed_game_test

echo "== installing $deb"
"${apt[@]}" install -y "./$deb"
installed=$(dpkg -L noughtcross)
# Whatever fails below, the package does not stay behind.
trap '"${apt[@]}" purge -y noughtcross >/dev/null 2>&1 || true' EXIT

echo "== the installed game"
# From a folder that holds nothing of the game.
elsewhere=$(mktemp -d)
(cd "$elsewhere" && "$root/build/installed_game_test")
rmdir "$elsewhere"

echo "== the installed files"
app_id=org.noughtcross.Noughtcross
# Both tools must have nothing to say, not even a warning or a hint.
messages=$(desktop-file-validate "/usr/share/applications/$app_id.desktop" 2>&1)
[[ -z $messages ]] || {
  echo "desktop-file-validate: $messages" >&2
  exit 1
}
appstreamcli validate --no-net --strict "/usr/share/metainfo/$app_id.metainfo.xml"
for size in 16 22 24 32 48 64 128 256; do
  icon=/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
  # A PNG's width and height are the first two fields of its header.
  [[ $(od -An -tx1 -N24 "$icon" 2>/dev/null | tr -d ' \n') == \
    89504e470d0a1a0a0000000d49484452$(printf '%08x%08x' "$size" "$size") ]] || {
    echo "missing or wrong icon: $icon" >&2
    exit 1
  }
done
for cue in click oups go catsgame unwin winner; do
  [[ -f /usr/lib/games/noughtcross/$cue.wav ]] || {
    echo "missing cue: $cue.wav" >&2
    exit 1
  }
done
man_warnings=$(man --warnings -l /usr/share/man/man6/noughtcross.6.gz 2>&1 >/dev/null)
[[ -z $man_warnings ]] || {
  echo "man page warnings: $man_warnings" >&2
  exit 1
}

echo "== purging"
"${apt[@]}" purge -y noughtcross
trap - EXIT
left=()
while IFS= read -r path; do
  # Folders such as /usr/share stay for other packages; the game's own go.
  [[ -d $path && ! -L $path && $path != */noughtcross ]] && continue
  [[ -e $path || -L $path ]] && left+=("$path")
done <<<"$installed"
if [[ ${#left[@]} -gt 0 ]]; then
  printf 'left behind: %s\n' "${left[@]}" >&2
  exit 1
fi
echo "package test passed"
