#!/usr/bin/env bash
# The web page's load time, idle CPU, download size and cue onset in Chromium
# and Firefox, each beside a bare page of its own: builds the page
# (scripts/build-web.sh, which rebuilds only what changed) and runs
# bench/web_benchmark.mjs, whose opening comment says what it measures.
#   bench/web_benchmark.sh
# NC_WEB_PAGE=FOLDER measures that unzipped page instead, without a build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [[ -z ${NC_WEB_PAGE:-} ]] && ! log=$(scripts/build-web.sh 2>&1); then
  echo "$log" >&2
  exit 1
fi
[[ -d node_modules/puppeteer-core ]] || npm ci --no-audit --no-fund >/dev/null
exec node bench/web_benchmark.mjs
