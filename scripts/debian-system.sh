#!/usr/bin/env bash
# Prints the path of a cached tarball of a Debian system of the given release
# (a codename: bookworm, trixie, ...), making it first when it is missing or a
# week old. The kinds:
# - minbase: a minimal system, as piuparts and autopkgtest start from
#   (gzipped: Debian 12's piuparts unpacks its base with tar -z);
# - tests: a system with what scripts/setup.sh --tests installs, for building
#   and testing the project inside it (scripts/test-release.sh). It is made
#   again too when scripts/setup.sh or debian/control changed since.
# Systems are kept in /var/cache/noughtcross, made by one maker at a time.
# Needs root (or sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
release=${1:?usage: $0 RELEASE minbase|tests}
kind=${2:?usage: $0 RELEASE minbase|tests}

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
arch=$(dpkg --print-architecture)
cache=/var/cache/noughtcross
case $kind in
  minbase) name=$release-$arch-minbase extension=.tar.gz ;;
  # The packages it holds follow these two files.
  tests)
    name=$release-$arch-tests-$(cat scripts/setup.sh debian/control | sha256sum | cut -c1-12)
    extension=.tar
    ;;
  *)
    echo "$0: unknown kind $kind" >&2
    exit 2
    ;;
esac
tarball=$cache/$name$extension
"${sudo[@]}" mkdir -p "$cache"
"${sudo[@]}" flock "$cache" bash -euc '
  release=$1 kind=$2 cache=$3 name=$4 extension=$5 arch=$6
  tarball=$cache/$name$extension
  [[ -n $(find "$tarball" -mtime -7 2>/dev/null) ]] && exit
  echo "== making $tarball" >&2
  # mmdebstrap compresses as the extension says.
  rm -f "$cache/$release-$arch-$kind"*.tar "$cache/$release-$arch-$kind"*.tar.gz
  hooks=()
  if [[ $kind == tests ]]; then
    # setup.sh installs the build dependencies from debian/control and the
    # test packages from its own list, with the release'\''s own apt.
    hooks=(--customize-hook="mkdir -p \"\$1/tmp/setup\""
      --customize-hook="copy-in scripts debian /tmp/setup"
      --chrooted-customize-hook="cd /tmp/setup && scripts/setup.sh --tests"
      --customize-hook="rm -rf \"\$1/tmp/setup\"")
  fi
  # With no mirror named: the Debian archive, with the updates and security suites.
  mmdebstrap --variant=minbase --mode=root "${hooks[@]}" "$release" \
    "$cache/$name.new$extension" >&2
  mv -f "$cache/$name.new$extension" "$tarball"
' bash "$release" "$kind" "$cache" "$name" "$extension" "$arch"
echo "$tarball"
