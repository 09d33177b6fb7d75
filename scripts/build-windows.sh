#!/usr/bin/env bash
# Builds the Windows version on Debian: installs what is missing, builds the
# font, cue and icon generators for this machine (build-windows/host), cross-compiles
# into build-windows/ and writes to dist/ noughtcross-<version>-windows-x86_64.zip
# with noughtcross.exe, the six WAV cues, COPYING and how-to-play.txt, the
# installer noughtcross-<version>-windows-x86_64-setup.exe with the same files,
# and the source archive they point to (scripts/source-archive.sh).
# Arguments go to the cross build's cmake (for instance -DBUILD_TESTING=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/setup.sh --windows
# The same bytes from every build of the same source: the linker stamps the
# exe with this time, and every file in the zip carries it.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -S Timestamp)}

host=build-windows/host
cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$host" --target make_font make_cues make_icon -j2

cmake -S . -B build-windows -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DNC_HOST_TOOLS="$PWD/$host" "$@"
# Linked anew each time: an exe linked before under another time would stay.
rm -f build-windows/noughtcross.exe
cmake --build build-windows --target noughtcross cues -j2

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
name=noughtcross-$version-windows-x86_64
staging=build-windows/dist/$name
rm -rf "$staging"
mkdir -p "$staging" dist
# The cues the build made, as it lists them.
mapfile -t cues <build-windows/cue-files.txt
cp build-windows/noughtcross.exe "${cues[@]/#/build-windows/}" "$staging/"
# Windows line ends, for any text editor there.
sed 's/$/\r/' COPYING >"$staging/COPYING"
sed 's/$/\r/' packaging/windows/how-to-play.txt >"$staging/how-to-play.txt"
scripts/zip-folder.sh "$staging" "dist/$name.zip"
echo "dist/$name.zip"

# The installer names each cue (noughtcross.nsi inserts these two macros), so
# that its uninstaller removes exactly these files.
{
  echo '!macro InstallCues'
  printf '  File "${STAGING}\\%s"\n' "${cues[@]}"
  echo '!macroend'
  echo '!macro DeleteCues'
  printf '  Delete "$INSTDIR\\%s"\n' "${cues[@]}"
  echo '!macroend'
} >build-windows/dist/cues.nsh
makensis -V2 -DVERSION="$version" -DSTAGING="$PWD/$staging" -DCUES="$PWD/build-windows/dist/cues.nsh" \
  -DICON="$PWD/build-windows/generated/noughtcross.ico" -DOUTFILE="$PWD/dist/$name-setup.exe" \
  packaging/windows/noughtcross.nsi
echo "dist/$name-setup.exe"
scripts/source-archive.sh
