#!/bin/sh
# Writes the seed corpus of one stream fuzz target from the test data: the
# text and binary targets add the identification and variant lines
# themselves, so their seeds start after them. The old-format target also
# takes the inputs in seeds/slow, which once ran the reader for seconds.
set -eu
target=${1:?usage: corpus.sh TARGET OUTPUT_FOLDER}
out=${2:?usage: corpus.sh TARGET OUTPUT_FOLDER}
data=$(dirname "$0")/../tests/data
slow=$(dirname "$0")/seeds/slow
mkdir -p "$out"
case $target in
fuzz_text_stream)
  prefix=$(printf 'Mestiv VZ Corporation Skavo Document\r\nASCII\r\n' | wc -c)
  tail -c +$((prefix + 1)) "$data/plane_310.txt" >"$out/plane_310"
  ;;
fuzz_binary_stream)
  prefix=$(printf 'Mestiv VZ Corporation Skavo Document\r\nBINARY\r\n' | wc -c)
  tail -c +$((prefix + 1)) "$data/plane_310.bin" >"$out/plane_310"
  ;;
fuzz_old_stream)
  cp "$data/old_sample.txt" "$out/old_sample"
  cp "$slow"/* "$out"/
  ;;
*)
  echo "corpus.sh: no seeds for $target" >&2
  exit 1
  ;;
esac
