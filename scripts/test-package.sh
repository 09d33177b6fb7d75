#!/usr/bin/env bash
# Builds the Debian source and binary packages for the Debian release this
# system runs (scripts/package.sh) and checks them without installing anything
# of the game on this machine:
# - lintian on both, every tag shown (-i -I --pedantic): none may be left;
# - the desktop entry, AppStream data, icons, cues and manual page as the .deb
#   holds them;
# - piuparts: in a minimal chroot of the same release, the .deb installs with
#   nothing but its declared dependencies, is removed and purged, and leaves
#   nothing behind;
# - autopkgtest: debian/tests run in another throwaway chroot of that release
#   with the .deb installed there.
# Both chroots are unpacked from a minimal system of the release
# (scripts/debian-system.sh) and thrown away after the test. Needs root (or
# sudo) for the chroots.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)

scripts/setup.sh --tests
scripts/package.sh
version=$(scripts/package.sh --version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
deb=dist/noughtcross_${version}_$arch.deb
work=$(mktemp -d "${TMPDIR:-/tmp}/noughtcross-package-test.XXXXXX")
# The testbed's files belong to root. Its mounts are gone by then: they live
# in a mount namespace that ends with it.
trap '"${sudo[@]}" rm -rf --one-file-system "$work"' EXIT

echo "== lintian"
lintian -i -I --pedantic --fail-on error,warning,info,pedantic \
  "dist/noughtcross_${version}_$arch.changes"

echo "== the packaged files"
# The icon sizes and sound cues the build installs, as a configured build lists them.
cmake -S . -B "$work/lists" -DBUILD_TESTING=OFF >/dev/null
mapfile -t icon_sizes <"$work/lists/icon-sizes.txt"
mapfile -t cues <"$work/lists/cue-files.txt"
dpkg-deb -x "$deb" "$work/files"
root=$work/files
app_id=org.noughtcross.Noughtcross
# Both tools must have nothing to say, not even a warning or a hint.
messages=$(desktop-file-validate "$root/usr/share/applications/$app_id.desktop" 2>&1)
[[ -z $messages ]] || {
  echo "desktop-file-validate: $messages" >&2
  exit 1
}
# The AppStream validator may only say these, besides its pedantic hints:
# - url-homepage-missing: the game has no home page, and an address made up
#   for it would lead nowhere (lintian is told the same in debian/);
# - unknown-tag developer: the validator of AppStream before 1.0 (Debian 12)
#   does not know the <developer> element that replaced <developer_name>.
appstream_allowed=$'url-homepage-missing\nunknown-tag developer'
appstream=$(appstreamcli validate --no-net --format=yaml \
  "$root/usr/share/metainfo/$app_id.metainfo.xml") || true
# Each issue as its tag and hint, when it is more than pedantic. The report
# is YAML in block style before AppStream 1.2 ("- tag: x", "  hint: y") and
# in flow style from 1.2 on ("tag": "x", each key quoted, a comma after each
# value): each line is read as a key and a value either way.
issues=$(awk '
  function flush() {
    if (tag != "" && severity != "pedantic") print tag (hint == "" ? "" : " " hint)
  }
  {
    line = $0
    sub(/^[ -]*/, "", line)
    if (!match(line, /^"?[A-Za-z]+"?: /)) next
    key = substr(line, 1, RLENGTH - 2)
    gsub(/"/, "", key)
    value = substr(line, RLENGTH + 1)
    sub(/,$/, "", value)
    gsub(/^"|"$/, "", value)
  }
  key == "tag" { flush(); tag = value; severity = ""; hint = "" }
  key == "severity" { severity = value }
  key == "hint" { hint = value }
  END { flush() }
' <<<"$appstream" | grep -vxF "$appstream_allowed" || true)
# It ran through when it says whether the file passed.
[[ -n $(grep -E '^ *"?Passed"?: ' <<<"$appstream") && -z $issues ]] || {
  echo "appstreamcli validate: $appstream" >&2
  exit 1
}
for size in "${icon_sizes[@]}"; do
  icon=$root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
  # A PNG's width and height are the first two fields of its header.
  [[ $(od -An -tx1 -N24 "$icon" 2>/dev/null | tr -d ' \n') == \
    89504e470d0a1a0a0000000d49484452$(printf '%08x%08x' "$size" "$size") ]] || {
    echo "missing or wrong icon: $icon" >&2
    exit 1
  }
done
for cue in "${cues[@]}"; do
  [[ -f $root/usr/lib/games/noughtcross/$cue ]] || {
    echo "missing cue: $cue" >&2
    exit 1
  }
done
man_warnings=$(man --warnings -l "$root/usr/share/man/man6/noughtcross.6.gz" 2>&1 >/dev/null)
[[ -z $man_warnings ]] || {
  echo "man page warnings: $man_warnings" >&2
  exit 1
}

# A minimal system of this release from Debian's archive, as piuparts makes
# its own. Unstable names itself as testing does: it is the system whose apt
# takes its packages from sid.
# shellcheck source=/dev/null
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
if apt-get indextargets --format '$(CODENAME)' | grep -qx sid; then
  release=sid
fi
base=$(scripts/debian-system.sh "$release" minbase)

# Both tools log every command they run: the logs are shown when they fail.
failed() {
  tail -n 100 "$1" >&2
  echo "$2 failed: the end of its log is above" >&2
  exit 1
}

echo "== piuparts"
start=$SECONDS
"${sudo[@]}" piuparts --basetgz "$base" --keep-sources-list "$deb" >"$work/piuparts.log" 2>&1 ||
  failed "$work/piuparts.log" piuparts
grep -E 'INFO: PASS' "$work/piuparts.log"
echo "piuparts took $((SECONDS - start)) s"

echo "== autopkgtest"
start=$SECONDS
testbed=$work/testbed
mkdir "$testbed"
"${sudo[@]}" tar -xzf "$base" -C "$testbed"
"${sudo[@]}" cp -L /etc/resolv.conf "$testbed/etc/resolv.conf"
# The testbed's mounts and processes go with namespaces of their own.
"${sudo[@]}" scripts/with-system-mounts.sh "$testbed" autopkgtest --no-built-binaries \
  --setup-commands="apt-get -q update" --log-file="$work/autopkgtest.log" \
  --summary-file="$work/autopkgtest.summary" "$deb" "dist/noughtcross_$version.dsc" \
  -- chroot "$testbed" >/dev/null 2>&1 ||
  failed "$work/autopkgtest.log" autopkgtest
cat "$work/autopkgtest.summary"
echo "autopkgtest took $((SECONDS - start)) s"
echo "package test passed"
