#!/usr/bin/env bash
# Writes the source archive of the committed tree (HEAD) to
# dist/noughtcross_<version>.orig.tar.gz and prints its path. The same bytes
# every time for the same commit: git archive stamps every entry with the
# commit's time, and gzip leaves out the name and time of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(dpkg-parsechangelog -S Version)
version=${version%-*}
archive=dist/noughtcross_${version}.orig.tar.gz
mkdir -p dist
git archive --format=tar --prefix="noughtcross-${version}/" HEAD | gzip -n -9 >"$archive.tmp"
mv -f "$archive.tmp" "$archive"
echo "$archive"
