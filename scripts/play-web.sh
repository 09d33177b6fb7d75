#!/usr/bin/env bash
# Plays the web version locally: builds it (scripts/build-web.sh, which
# installs what is missing) and serves its folder on this machine only, at
# the address it prints, until Ctrl+C. --port N serves on port N instead of
# 8642.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8642
case "${1:-}" in
  "") ;;
  --port) port=${2:?usage: $0 [--port N]} ;;
  *)
    echo "usage: $0 [--port N]" >&2
    exit 2
    ;;
esac
scripts/build-web.sh >/dev/null
folder=$(echo build-web/dist/noughtcross-*-web)
echo "Noughtcross is at http://127.0.0.1:$port/ (Ctrl+C stops it)"
# emscripten runs on Python, which the build has installed.
exec python3 -m http.server --bind 127.0.0.1 --directory "$folder" "$port" >/dev/null 2>&1
