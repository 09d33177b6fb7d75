#!/usr/bin/env bash
# Builds the Debian package and leaves it in dist/: installs what the build
# needs from Debian first (with apt-get update when something is missing).
set -euo pipefail
cd "$(dirname "$0")/.."

# The tools that build a package, and the Build-Depends of debian/control.
packages=(build-essential dpkg-dev debhelper fakeroot
  cmake libpng-dev libpulse-dev libsdl2-dev libsdl2-mixer-dev libx11-dev unifont)
missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [[ $status == installed ]] || missing+=("$package")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

dpkg-buildpackage -b -us -uc -j"$(nproc)"

# dpkg-buildpackage writes next to the source tree; keep this build's files.
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
mkdir -p dist
for file in ../noughtcross{,-dbgsym}_"${version}_${arch}".deb \
  ../noughtcross_"${version}_${arch}".{buildinfo,changes}; do
  [[ -e $file ]] && mv -f "$file" dist/
done
echo "built dist/noughtcross_${version}_${arch}.deb"
