#!/usr/bin/env bash
# Builds the Debian packages, the Windows zip and installer and the web zip a
# second time and compares them byte for byte with those that
# scripts/test-package.sh, scripts/test-windows.sh and scripts/test-web.sh
# left in dist/. The second builds run from another
# folder, in a time zone 14 hours ahead, with another umask, locale and home
# folder, the Debian packages without their tests (DEB_BUILD_OPTIONS=nocheck);
# diffoscope shows what differs. --no-windows leaves the Windows build out,
# --no-web the web build: the Debian packages (of the release this system
# runs) are always built and compared.
set -euo pipefail
cd "$(dirname "$0")/.."
windows_too=yes web_too=yes
for option in "$@"; do
  case $option in
    --no-windows) windows_too= ;;
    --no-web) web_too= ;;
    *)
      echo "usage: $0 [--no-windows] [--no-web]" >&2
      exit 2
      ;;
  esac
done
scripts/setup.sh --tests

version=$(scripts/package.sh --version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
packages=("noughtcross_${version%-*}.orig.tar.gz" "noughtcross_$version.debian.tar.xz"
  "noughtcross_$version.dsc" "noughtcross_${version}_$arch.deb"
  "noughtcross-dbgsym_${version}_$arch.deb")
windows=()
[[ -z $windows_too ]] || windows=("noughtcross-${version%-*}-windows-x86_64.zip"
  "noughtcross-${version%-*}-windows-x86_64-setup.exe")
web=()
[[ -z $web_too ]] || web=("noughtcross-${version%-*}-web.zip")
for file in "${packages[@]}" "${windows[@]}" "${web[@]}"; do
  [[ -f dist/$file ]] || {
    echo "no dist/$file: scripts/test-package.sh, scripts/test-windows.sh and scripts/test-web.sh make it" >&2
    exit 1
  }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/noughtcross-second-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Run by root, scripts/package.sh builds as nobody, who must reach its folder.
chmod 755 "$work"
mkdir -m 755 "$work/home" "$work/temporary-files-of-the-second-build"
mask=0002 locale=C.UTF-8
[[ $(umask) == "$mask" ]] && mask=0022
[[ ${LC_ALL:-${LANG:-C}} == C.UTF-8 ]] && locale=C
vary() {
  (
    umask "$mask"
    export TZ=NCT-14 LC_ALL=$locale LANG=$locale HOME=$work/home \
      TMPDIR=$work/temporary-files-of-the-second-build
    "$@"
  )
}

echo "== the Debian packages again"
# Without the tests this time: building them must change no installed byte.
vary env DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }nocheck" \
  scripts/package.sh "$work/packages"

if [[ -n $windows_too$web_too ]]; then
  # The working tree as the first builds saw it: a clone of the commit with
  # the uncommitted changes laid over it.
  copy=$work/a-folder-of-another-name/noughtcross
  git clone -q --shared . "$copy"
  git ls-files -z --modified --others --exclude-standard |
    tar -c --null -T - --ignore-failed-read | tar -x -C "$copy"
fi
if [[ -n $windows_too ]]; then
  echo "== the Windows zip and installer again"
  vary "$copy/scripts/build-windows.sh"
fi
if [[ -n $web_too ]]; then
  echo "== the web zip again"
  vary "$copy/scripts/build-web.sh"
fi

different=()
compare() {
  cmp -s "$1" "$2" && return
  different+=("$1")
  diffoscope --text - "$1" "$2" || true
}
for file in "${packages[@]}"; do
  compare "dist/$file" "$work/packages/$file"
done
for file in "${windows[@]}" "${web[@]}"; do
  compare "dist/$file" "$copy/dist/$file"
done
if [[ ${#different[@]} -gt 0 ]]; then
  printf 'not the same in the second build: %s\n' "${different[@]}" >&2
  exit 1
fi
files=("${packages[@]}" "${windows[@]}" "${web[@]}")
echo "the second builds are byte for byte the same: ${files[*]}"
