#!/usr/bin/env bash
# Prints the path of a cached tarball of a Debian system of the given release
# (a codename: bookworm, trixie, forky, sid), making it first when it is
# missing or a week old, or, for testing and unstable, which change every
# day, when a package it holds is no longer the archive's. The kinds:
# - minbase: a minimal system, as piuparts and autopkgtest start from
#   (gzipped: Debian 12's piuparts unpacks its base with tar -z);
# - tests: a system with what scripts/setup.sh --tests installs, for building
#   and testing the project inside it (scripts/test-release.sh). It is made
#   again too when scripts/setup.sh or debian/control changed since;
# - cross ARCH: the same for building and testing for the Debian architecture
#   ARCH (scripts/test-arch.sh): this machine's architecture with ARCH's
#   libraries beside, what scripts/setup.sh --cross ARCH installs.
# Systems are kept in /var/cache/noughtcross, made by one maker at a time.
# When the archive cannot install what the system needs (a broken day in
# testing or unstable), it says so in one line and exits with status 3.
# Needs root (or sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: $0 bookworm|trixie|forky|sid minbase|tests|cross ARCH"
release=${1:?$usage}
kind=${2:?$usage}
[[ $(id -u) -eq 0 ]] || exec sudo "$0" "$@"

# The suites of Debian's archive each release takes its packages from: a
# stable release has its updates and its security suite, testing a security
# suite only, unstable neither.
debian=http://deb.debian.org/debian security=http://security.debian.org/debian-security
case $release in
  bookworm | trixie)
    sources=("$debian $release" "$debian $release-updates" "$security $release-security")
    moving=false
    ;;
  forky) sources=("$debian $release" "$security $release-security") moving=true ;;
  sid) sources=("$debian $release") moving=true ;;
  *)
    echo "$0: unknown release $release: the releases supported are bookworm (12), trixie (13), forky (14) and sid (unstable)" >&2
    exit 2
    ;;
esac
arch=$(dpkg --print-architecture)
cache=/var/cache/noughtcross
case $kind in
  minbase) name=$release-$arch-minbase extension=.tar.gz ;;
  # The packages it holds follow these two files.
  tests | cross)
    [[ $kind == tests ]] || target=${3:?$usage}
    name=$release-$arch-$kind${target:+-$target}-$(cat scripts/setup.sh debian/control |
      sha256sum | cut -c1-12)
    extension=.tar
    ;;
  *)
    echo "$usage" >&2
    exit 2
    ;;
esac
tarball=$cache/$name$extension
# The package and version of everything the system holds, one a line.
manifest=$cache/$name.packages

# Whether a package the system holds is missing from the archive at the
# version it has: testing and unstable keep one version of each package, so an
# update takes the old one away.
outdated() {
  local work source url
  [[ -f $manifest ]] || return 0
  work=$(mktemp -d)
  for source in "${sources[@]}"; do
    url="${source% *}/dists/${source#* }/main/binary-$arch/Packages.xz"
    # Unreachable, the archive is taken as unchanged: the cached system still serves.
    /usr/lib/apt/apt-helper -qq -o APT::Sandbox::User=root download-file "$url" "$work/Packages.xz" >/dev/null ||
      { rm -rf "$work"; return 1; }
    xz -dc "$work/Packages.xz" | awk '/^Package: / { p = $2 } /^Version: / { print p, $2 }'
  done >"$work/archive"
  local missing
  missing=$(awk 'NR == FNR { have[$0]; next } !($0 in have)' "$work/archive" "$manifest")
  rm -rf "$work"
  [[ -n $missing ]]
}

mkdir -p "$cache"
exec {lock}<"$cache"
flock "$lock"
if [[ -n $(find "$tarball" -mtime -7 2>/dev/null) ]] && ! { $moving && outdated; }; then
  echo "$tarball"
  exit
fi
echo "== making $tarball" >&2
# mmdebstrap compresses as the extension says.
stem=$cache/$release-$arch-$kind${target:+-$target}
rm -f "$stem"*.tar "$stem"*.tar.gz "$stem"*.packages
hooks=()
setup=(--tests)
if [[ $kind == cross ]]; then
  setup=(--cross "$target")
  hooks=(--architectures="$arch,$target")
  # A library of another architecture must have the same version as this
  # one's, and the security suite of the archive this machine reaches may
  # lack that architecture (it has no s390x): such a system takes the release
  # and its updates only.
  for index in "${!sources[@]}"; do
    [[ ${sources[index]} != "$security "* ]] || unset 'sources[index]'
  done
fi
if [[ $kind != minbase ]]; then
  # setup.sh installs the build dependencies from debian/control and the
  # test packages from its own list, with the release's own apt.
  hooks+=(--customize-hook='mkdir -p "$1/tmp/setup"'
    --customize-hook="copy-in scripts debian /tmp/setup"
    --chrooted-customize-hook="cd /tmp/setup && scripts/setup.sh ${setup[*]}"
    --customize-hook='rm -rf "$1/tmp/setup"')
fi
list='chroot "$1" dpkg-query -W -f="\${db:Status-Status} \${Package} \${Version}\n"'
hooks+=(--customize-hook="$list | awk '\$1 == \"installed\" { print \$2, \$3 }' >'$manifest.new'")
# A mirror that keeps the archive as of a day (a snapshot) serves Release
# files past their Valid-Until date: the system takes this machine's apt
# setting on that.
options=()
eval "$(apt-config shell valid Acquire::Check-Valid-Until/b)"
[[ ${valid:-true} == true ]] || options+=(--aptopt='Acquire::Check-Valid-Until "false"')
lines=()
for source in "${sources[@]}"; do
  lines+=("deb $source main")
done
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! mmdebstrap --variant=minbase --mode=root "${options[@]}" "${hooks[@]}" "$release" \
  "$cache/$name.new$extension" "${lines[@]}" 2>&1 | tee "$log" >&2; then
  rm -f "$cache/$name.new$extension" "$manifest.new"
  # A dependency that the archive has but cannot install ("Depends: x but it
  # is not installable", "but 2-1 is to be installed"); one that no package
  # of the release meets at all is what the project asks for.
  if grep -qE '^ .*Depends: .* but ' "$log"; then
    echo "$0: Debian's $release archive cannot install what the $kind system needs today (apt's report above): the archive is broken, not the game" >&2
    exit 3
  fi
  exit 1
fi
mv -f "$manifest.new" "$manifest"
mv -f "$cache/$name.new$extension" "$tarball"
echo "$tarball"
