#!/usr/bin/env bash
# Builds the Debian source and binary packages of the committed tree (HEAD)
# for the Debian release this system runs, and leaves them in dist/ (or the
# folder given): the source archive (scripts/source-archive.sh), the .dsc and
# .debian.tar.xz, the .deb and its -dbgsym, the .buildinfo and the .changes.
# Installs what the build needs first. With --version it only prints the
# version the package gets here. With --arch ARCH the package is built for the
# Debian architecture ARCH with Debian's cross compilers, where
# scripts/setup.sh --cross ARCH was run (scripts/test-arch.sh), its tests run
# through qemu-user (or natively, i386's on amd64).
#
# The package built on testing or unstable is 3.0-1, as uploaded to unstable
# (the changelog's entry), with their tools' ways (debhelper compat 14, which
# leaves the substitution variables and the fields their dpkg takes as given
# unsaid); debian/ itself builds on every release, the stable ones' tools
# being older. Built on a stable release, the package is that release's
# rebuild, as Debian's updates of a stable release are: an entry on top of the
# changelog gives it the version 3.0-1~deb13u1 on Debian 13 and 3.0-1~deb12u1
# on Debian 12, so that each release's version is lower than the next one's
# and an upgrade of the system upgrades the game.
set -euo pipefail
cd "$(dirname "$0")/.."

# The release this system runs, and its number: testing and unstable have none.
# shellcheck source=/dev/null
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
# shellcheck source=/dev/null
number=$(. /etc/os-release && echo "${VERSION_ID:-}")

# Adds the entry of this release's rebuild on top of the changelog given on a
# stable release; says whether it did. The entry's date is the commit's (a
# second after the entry below when the commit is not later): the same for
# every build of a commit, and the build's SOURCE_DATE_EPOCH.
add_rebuild_entry() {
  local changelog=$1 version previous when entry
  [[ -n $number ]] || return 1
  [[ $number =~ ^[0-9]+$ ]] || {
    echo "package.sh: $release's release number $number is no whole number" >&2
    exit 1
  }
  version=$(dpkg-parsechangelog -l "$changelog" -S Version)
  previous=$(dpkg-parsechangelog -l "$changelog" -S Timestamp)
  when=$(git log -1 --format=%ct HEAD)
  ((when > previous)) || when=$((previous + 1))
  entry=$(mktemp)
  cat >"$entry" <<ENTRY
noughtcross ($version~deb${number}u1) $release; urgency=medium

  * Built for Debian $number ($release) from the packaging of $version.

 -- $(dpkg-parsechangelog -l "$changelog" -S Maintainer)  $(LC_ALL=C date -u -R -d "@$when")

ENTRY
  cat "$changelog" >>"$entry"
  mv -f "$entry" "$changelog"
  chmod 644 "$changelog"
}

# Removes the override of a lintian tag, and the comment above it, from the
# overrides file given; the file goes when no override is left in it.
drop_override() {
  local file=$1 tag=$2
  awk -v tag="$tag" '
    /^#/ { comment = comment $0 "\n"; next }
    $NF == tag { comment = ""; next }
    { printf "%s%s\n", comment, $0; comment = "" }
  ' "$file" >"$file.new"
  # Written over, the file keeps its mode, which the source package records.
  cat "$file.new" >"$file"
  rm -f "$file.new"
  grep -q '^[^#]' "$file" || rm -f "$file"
}

# What a stable release's tools need of its rebuild, whose debian/ is the
# one given:
# - with two changelog entries it is no first upload, which lintian would
#   expect to close the bug asking for the package;
# - their lintian asks for no debian/upstream/metadata, and knows Debian's
#   policy only up to an older version than the one the packaging follows;
# - the AppStream validator before 1.0 (Debian 12) does not miss the home
#   page the game does not have (see the overrides).
adjust_rebuild() {
  local debian=$1
  drop_override "$debian/noughtcross.lintian-overrides" initial-upload-closes-no-bugs
  drop_override "$debian/source/lintian-overrides" upstream-metadata-file-is-missing
  ((number >= 13)) ||
    drop_override "$debian/noughtcross.lintian-overrides" appstream-metadata-validation-failed
  cat >>"$debian/source/lintian-overrides" <<OVERRIDE
# Built for Debian $number from packaging that follows a newer policy than
# this release's lintian knows.
noughtcross source: newer-standards-version
OVERRIDE
}

# Testing's and unstable's debian/, the one given: debhelper compat 14, where
# dh_gencontrol adds the substitution variables by itself and dh asks to be
# told that the one binary package's files go straight into its folder (the
# single-binary sequence), without the fields that their dpkg (1.22.13 on)
# takes as given, as their lintian asks. The stable releases' debhelper
# offers compat 14 as a beta only.
adjust_for_testing() {
  sed -i -e 's/debhelper-compat (= 13),/debhelper-compat (= 14),\n               dh-sequence-single-binary,/' \
    -e 's/, ${misc:Depends}, ${shlibs:Depends}$//' \
    -e '/^Priority: optional$/d' -e '/^Rules-Requires-Root: no$/d' "$1/control"
}

if [[ ${1:-} == --arch ]]; then
  # dpkg-architecture, and so dpkg-checkbuilddeps and dpkg-buildpackage, take
  # the architecture built for from here. debian/rules runs ctest itself, on
  # a cross build too, whose programs qemu-user runs.
  export DEB_HOST_ARCH=${2:?usage: $0 --arch ARCH [FOLDER]}
  shift 2
  setup=(--cross "$DEB_HOST_ARCH")
fi
if [[ ${1:-} == --version ]]; then
  changelog=$(mktemp)
  trap 'rm -f "$changelog"' EXIT
  git show HEAD:debian/changelog >"$changelog"
  add_rebuild_entry "$changelog" || true
  dpkg-parsechangelog -l "$changelog" -S Version
  exit
fi
[[ $# -eq 0 ]] || out=$(realpath -m "$1")
out=${out:-$PWD/dist}
# DEB_BUILD_OPTIONS=nocheck builds without the tests, as the nocheck profile
# does, and with the profile the tests' packages need not be installed.
[[ " ${DEB_BUILD_OPTIONS:-} " != *" nocheck "* || " ${DEB_BUILD_PROFILES:-} " == *" nocheck "* ]] ||
  export DEB_BUILD_PROFILES="${DEB_BUILD_PROFILES:+$DEB_BUILD_PROFILES }nocheck"
scripts/setup.sh "${setup[@]:---package}"

git diff --quiet HEAD ||
  echo "package.sh: the package is built from HEAD, without the uncommitted changes" >&2

# dpkg-buildpackage writes next to the source tree: the build runs from the
# source archive unpacked in a folder of its own.
work=$(mktemp -d "${TMPDIR:-/tmp}/noughtcross-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
orig=$(scripts/source-archive.sh "$work")
tar -xzf "$orig" -C "$work"
source=$(echo "$work"/noughtcross-*/)
git archive HEAD debian | tar -x -C "$source"
if add_rebuild_entry "$source/debian/changelog"; then
  adjust_rebuild "$source/debian"
else
  adjust_for_testing "$source/debian"
fi

# The build, and the tests in it, run as on Debian's build machines: not as
# root, with no display, sound server or network, and a HOME that does not
# exist. Run by root, the build runs as nobody.
builder=()
if [[ $(id -u) -eq 0 ]]; then
  chown -R nobody:nogroup "$work"
  mkdir "$work/tmp"
  chown nobody:nogroup "$work/tmp"
  builder=(unshare --net setpriv --reuid=nobody --regid=nogroup --clear-groups
    env TMPDIR="$work/tmp")
  "${builder[@]}" test -w "$work" || {
    echo "package.sh: nobody, who builds the package, cannot write to $work" >&2
    exit 1
  }
elif unshare --user --map-current-user --net true 2>/dev/null; then
  builder=(unshare --user --map-current-user --net)
else
  echo "package.sh: no user namespaces here: the build has the network" >&2
fi
(cd "$source" && "${builder[@]}" env -u DISPLAY -u WAYLAND_DISPLAY -u XAUTHORITY \
  -u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS -u PULSE_SERVER HOME=/nonexistent \
  dpkg-buildpackage -us -uc -j"$(nproc)" ${DEB_HOST_ARCH:+-a "$DEB_HOST_ARCH"})

mkdir -p "$out"
[[ $(id -u) -ne 0 ]] || find "$work" -maxdepth 1 -type f -exec chown 0:0 {} +
find "$work" -maxdepth 1 -type f -exec mv -f -t "$out" {} +
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
echo "built $out/noughtcross_${version}_$(dpkg-architecture -q DEB_HOST_ARCH).deb"
