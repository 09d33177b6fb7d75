#!/usr/bin/env bash
# zip-folder.sh FOLDER ZIP: zips FOLDER, under its own name, into ZIP (made
# anew), the same bytes from the same files whatever the umask and the time
# of the build: the same modes, every file at SOURCE_DATE_EPOCH, the files in
# a fixed order, no owner (-X), and DOS times read in UTC.
set -euo pipefail
folder=${1:?usage: $0 FOLDER ZIP} zip=${2:?usage: $0 FOLDER ZIP}
: "${SOURCE_DATE_EPOCH:?$0 needs SOURCE_DATE_EPOCH}"
zip=$(realpath -m "$zip")
chmod -R u=rwX,go=rX "$folder"
find "$folder" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
rm -f "$zip"
(cd "$folder/.." && find "$(basename "$folder")" -type f | LC_ALL=C sort |
  TZ=UTC zip -X -D -q "$zip" -@)
