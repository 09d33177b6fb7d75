#!/usr/bin/env bash
# Tests the game for another Debian architecture of this machine's release:
# the package built for it with its unit and headless tests, then the
# end-to-end window tests (scripts/test.sh --arch ARCH), in a throwaway
# system of this machine's architecture that holds ARCH's libraries beside
# its own (scripts/test-release.sh --arch). Built there with Debian's cross
# compilers, whose programs run natively where this machine runs ARCH's
# (i386 on amd64) and otherwise under qemu-user, registered with binfmt_misc
# here for the kernel to start them, in the system too.
#   scripts/test-arch.sh ARCH [--no-window-tests]
# Needs root (or sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=/dev/null
release=$(. /etc/os-release && echo "$VERSION_CODENAME")

# Debian's release architectures besides amd64, and qemu's name for each:
# riscv64 is one from Debian 13 on, mips64el was one up to Debian 12.
declare -A qemu=([arm64]=aarch64 [armhf]=arm [i386]=i386 [ppc64el]=ppc64le [s390x]=s390x)
case $release in
  bookworm) qemu+=([armel]=arm [mips64el]=mips64el) ;;
  trixie) qemu+=([armel]=arm [riscv64]=riscv64) ;;
  *) qemu+=([riscv64]=riscv64) ;;
esac
arch=${1:-}
if [[ -z $arch || -z ${qemu[$arch]:-} ]]; then
  echo "usage: $0 ARCH [--no-window-tests], ARCH one of: $(printf '%s\n' "${!qemu[@]}" |
    sort | paste -sd ' ')" >&2
  exit 2
fi
shift

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
scripts/setup.sh --qemu
host=$(dpkg --print-architecture)
if ! [[ $host == amd64 && $arch == i386 ]]; then
  # The entry of qemu-user-static's that the kernel needs (flag F: it opens
  # the emulator now, so that it runs in any system).
  binfmt=/proc/sys/fs/binfmt_misc
  mountpoint -q "$binfmt" || "${sudo[@]}" mount -t binfmt_misc binfmt_misc "$binfmt"
  entry=qemu-${qemu[$arch]}
  [[ -e $binfmt/$entry ]] ||
    "${sudo[@]}" tee "$binfmt/register" <"/usr/lib/binfmt.d/$entry.conf" >/dev/null ||
    [[ -e $binfmt/$entry ]] # another one's test registered it meanwhile
fi
exec scripts/test-release.sh --arch "$arch" "$release" "$@"
