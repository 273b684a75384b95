#!/bin/sh
# Writes the seeds of the pop-up help target: every topic file of the driver
# libraries in every language, led by the number of its second topic
# (four bytes, little-endian).
set -eu
out=${2:?usage: help-seeds.sh TARGET OUTPUT_FOLDER}
resources=$(cd "$(dirname "$0")/../../../resources" && pwd)
mkdir -p "$out"
for file in "$resources"/*/help/*.txt; do
  topic=$(sed -n 's/^\.topic \([0-9][0-9]*\).*/\1/p' "$file" | sed -n 2p)
  {
    printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $((topic & 255)) $((topic >> 8 & 255)) \
      $((topic >> 16 & 255)) $((topic >> 24 & 255)))"
    cat "$file"
  } >"$out/$(basename "$file")"
done
