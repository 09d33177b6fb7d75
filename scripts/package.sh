#!/usr/bin/env bash
# Builds the Debian source and binary packages of the committed tree (HEAD)
# and leaves them in dist/ (or the folder given): the source archive
# (scripts/source-archive.sh), the .dsc and .debian.tar.xz, the .deb and its
# -dbgsym, the .buildinfo and the .changes. Installs what the build needs first.
set -euo pipefail
[[ $# -eq 0 ]] || out=$(realpath -m "$1")
cd "$(dirname "$0")/.."
out=${out:-$PWD/dist}
scripts/setup.sh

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
(cd "$source" && dpkg-buildpackage -us -uc -j"$(nproc)")

mkdir -p "$out"
find "$work" -maxdepth 1 -type f -exec mv -f -t "$out" {} +
version=$(dpkg-parsechangelog -S Version)
echo "built $out/noughtcross_${version}_$(dpkg-architecture -q DEB_HOST_ARCH).deb"
