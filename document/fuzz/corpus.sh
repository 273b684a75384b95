#!/bin/sh
# Makes the seed corpora of the stream fuzz targets from the test data: the
# text and binary targets add the identification and variant lines themselves.
set -eu
out=${1:?usage: corpus.sh OUTPUT_FOLDER}
data=$(dirname "$0")/../tests/data
mkdir -p "$out/text" "$out/binary" "$out/old"
prefix_text=$(printf 'Mestiv VZ Corporation Skavo Document\r\nASCII\r\n' | wc -c)
prefix_binary=$(printf 'Mestiv VZ Corporation Skavo Document\r\nBINARY\r\n' | wc -c)
tail -c +$((prefix_text + 1)) "$data/plane_310.txt" > "$out/text/plane_310"
tail -c +$((prefix_binary + 1)) "$data/plane_310.bin" > "$out/binary/plane_310"
cp "$data/old_sample.txt" "$out/old/old_sample"
