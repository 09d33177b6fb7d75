#!/usr/bin/env bash
# Writes the source archive of the committed tree (HEAD) to
# noughtcross_<version>.orig.tar.gz in the folder given (the repository's
# dist/ by default) and prints its path. The Debian packaging (debian/) is
# left out: the source package carries it in a tarball of its own. The same
# bytes every time for the same commit: git archive stamps every entry with
# the commit's time, and gzip leaves out the name and time of its own.
set -euo pipefail
[[ $# -eq 0 ]] || folder=$(realpath -m "$1")
cd "$(dirname "$0")/.."
folder=${folder:-dist}
version=$(dpkg-parsechangelog -S Version)
version=${version%-*}
archive=$folder/noughtcross_${version}.orig.tar.gz
mkdir -p "$folder"
git archive --format=tar --prefix="noughtcross-${version}/" HEAD -- . ':!debian' | gzip -n -9 >"$archive.tmp"
mv -f "$archive.tmp" "$archive"
echo "$archive"
