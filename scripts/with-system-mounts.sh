#!/usr/bin/env bash
# Runs a command in mount and PID namespaces of their own, with the Debian
# system unpacked at ROOT given what a running system has mounted: /proc and
# a /dev of its own (the usual nodes, pseudo-terminals, shared memory); with
# --full also /sys and an empty /tmp. The mounts go with the namespace and
# reach no other (the mount that holds ROOT is private in it: unshare would
# make / private, which fails where / is no mount point, in a chroot), and the
# command's processes die with it. Needs root.
#   scripts/with-system-mounts.sh [--full] ROOT COMMAND...
set -euo pipefail
full=false
if [[ ${1:-} == --full ]]; then
  full=true
  shift
fi
exec unshare --mount --propagation unchanged --pid --fork --kill-child -- bash -euc '
  full=$1 root=$2
  shift 2
  mount --make-rprivate "$(findmnt -n -o TARGET --target "$root" || echo /)"
  mount -t proc proc "$root/proc"
  mount -t tmpfs -o mode=755 dev "$root/dev"
  for node in null zero full random urandom tty; do
    touch "$root/dev/$node"
    mount --bind "/dev/$node" "$root/dev/$node"
  done
  mkdir "$root/dev/pts" "$root/dev/shm"
  mount -t devpts -o newinstance,ptmxmode=666 devpts "$root/dev/pts"
  ln -s pts/ptmx "$root/dev/ptmx"
  ln -s /proc/self/fd "$root/dev/fd"
  mount -t tmpfs tmpfs "$root/dev/shm"
  if $full; then
    mount --rbind /sys "$root/sys"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
  fi
  exec "$@"
' bash "$full" "$@"
