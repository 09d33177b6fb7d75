#!/usr/bin/env bash
# Builds the game for a web browser with the release's own emscripten:
# installs what is missing, builds the font, cue and icon generators for this
# machine (build-web/host), compiles the game to WebAssembly in build-web/ and
# puts the page's folder together in build-web/dist/noughtcross-<version>-web/
# (index.html, the program's script with the wasm inside it, the six cues,
# the same cues in a script for a page opened from disk, the icons, the web
# app manifest and the service worker), zipped as
# dist/noughtcross-<version>-web.zip. Prints the zip's path.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/setup.sh --web
# The same bytes from every build of the same source: every file in the zip
# carries this time.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -S Timestamp)}
# emscripten's tools run on node, and look for its modules (acorn) where
# Debian puts them, also when this node is not Debian's.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Debian 14's emscripten builds its libraries on first use into a cache it can
# write; the throwaway systems' cache outlives them. Debian 12's and 13's come
# with theirs built, in a frozen cache that no other folder can stand in for.
if [[ -z ${EM_CACHE:-} && $(em-config FROZEN_CACHE) != True && -d /var/cache/noughtcross &&
  -w /var/cache/noughtcross && ! -w "$(em-config CACHE)" ]]; then
  EM_CACHE=/var/cache/noughtcross/emscripten-$(dpkg-query -W -f='${Version}' emscripten)
  export EM_CACHE
fi

host=build-web/host
cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$host" --target make_font make_cues make_icon -j2

emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DNC_HOST_TOOLS="$PWD/$host" "$@" >/dev/null
cmake --build build-web --target noughtcross cues icons -j2

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-web/CMakeCache.txt)
name=noughtcross-$version-web
staging=build-web/dist/$name
rm -rf "$staging"
mkdir -p "$staging" dist
mapfile -t cues <build-web/cue-files.txt
cp packaging/web/index.html packaging/web/manifest.webmanifest build-web/noughtcross.js \
  "${cues[@]/#/build-web/}" "$staging/"
for size in 192 512; do
  cp "build-web/generated/icon-$size.png" "$staging/icon-$size.png"
done
# A page opened from disk may fetch no file: there the cues come in a script.
{
  echo '// The cues for a page opened from disk, which may fetch no file.'
  echo 'window.noughtcrossCues = {'
  for cue in "${cues[@]}"; do
    printf '  "%s": "%s",\n' "$cue" "$(base64 -w0 "build-web/$cue")"
  done
  echo '};'
} >"$staging/noughtcross-cues.js"
# The service worker caches what a served page loads, in a cache named after
# these files' contents: a new build empties the old one.
files=(index.html noughtcross.js manifest.webmanifest icon-192.png icon-512.png "${cues[@]}")
build=$(cd "$staging" && cat "${files[@]}" | sha256sum | cut -c1-16)
list=$(printf '"%s", ' "./" "${files[@]}")
sed -e "s/@BUILD@/$build/" -e "s|@FILES@|${list%, }|" packaging/web/service-worker.js \
  >"$staging/service-worker.js"

scripts/zip-folder.sh "$staging" "dist/$name.zip"
echo "dist/$name.zip"
