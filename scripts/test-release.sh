#!/usr/bin/env bash
# Runs the tests in a throwaway system of another Debian release (a codename:
# bookworm, trixie, forky or sid), as on a fresh machine of that release: a
# copy of this checkout, its committed tree with the uncommitted changes laid
# over it, in a system with what scripts/setup.sh --tests installs there
# (scripts/debian-system.sh keeps it), then scripts/test.sh with the
# arguments given. With --arch ARCH the system is one for building for the
# Debian architecture ARCH, and scripts/test.sh --arch ARCH tests that
# (scripts/test-arch.sh). The system runs in mount and PID namespaces of its
# own and is deleted afterwards. Needs root (or sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
system=(tests)
test=()
if [[ ${1:-} == --arch ]]; then
  system=(cross "${2:?usage: $0 --arch ARCH RELEASE [arguments of scripts/test.sh]}")
  test=(--arch "$2")
  shift 2
fi
release=${1:?usage: $0 [--arch ARCH] bookworm|trixie|forky|sid [arguments of scripts/test.sh]}
shift
set -- "${test[@]}" "$@"

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
tarball=$(scripts/debian-system.sh "$release" "${system[@]}")
work=$(mktemp -d "${TMPDIR:-/tmp}/noughtcross-$release.XXXXXX")
trap '"${sudo[@]}" rm -rf --one-file-system "$work"' EXIT
root=$work/root
mkdir "$root"
echo "== unpacking $tarball"
"${sudo[@]}" tar -xf "$tarball" -C "$root"
"${sudo[@]}" cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# The certificate authorities this machine trusts, for what the tests fetch
# over HTTPS (the browser tests' driver, from npm's registry): a network that
# inspects TLS signs with an authority of its own, which this machine trusts.
if [[ -f /etc/ssl/certs/ca-certificates.crt ]]; then
  "${sudo[@]}" mkdir -p "$root/etc/ssl/certs"
  "${sudo[@]}" cp -L /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/certs/noughtcross-host-authorities.crt"
fi
checkout=$root/root/noughtcross
"${sudo[@]}" git clone -q --no-hardlinks . "$checkout"
git ls-files -z --modified --others --exclude-standard |
  tar -c --null -T - --ignore-failed-read | "${sudo[@]}" tar -x -C "$checkout"

echo "== scripts/test.sh $* on $release"
# /var/cache/noughtcross is shared: the package test inside keeps its
# throwaway systems there too.
"${sudo[@]}" mkdir -p "$root/var/cache/noughtcross"
"${sudo[@]}" scripts/with-system-mounts.sh --full "$root" bash -euc '
  root=$1
  shift
  mount --bind /var/cache/noughtcross "$root/var/cache/noughtcross"
  exec chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" CI="${CI:-}" \
    NODE_EXTRA_CA_CERTS=/etc/ssl/certs/noughtcross-host-authorities.crt \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    bash -c "cd /root/noughtcross && exec scripts/test.sh \"\$@\"" bash "$@"
' bash "$root" "$@"
