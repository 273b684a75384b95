#!/bin/sh
# Writes the seeds of the resource pack target from the test module's
# resources: one pack per kind of resource, each with the module's string
# tables, every file as "<path>\n<length>\n" and its bytes.
set -eu
out=${2:?usage: corpus.sh TARGET OUTPUT_FOLDER}
res=$(cd "$(dirname "$0")/../../../resources/test" && pwd)
mkdir -p "$out"
entry() {
  printf '%s\n%s\n' "$1" "$(wc -c <"$res/$1" | tr -d ' ')"
  cat "$res/$1"
}
for kind in accelerators cursors dialogs icons menus sounds toolbars; do
  folders="strings $kind"
  if [ "$kind" = toolbars ]; then folders="$folders bitmaps"; fi
  files=$(cd "$res" && find $folders -type f | sort)
  for file in $files; do entry "$file"; done >"$out/$kind"
done
