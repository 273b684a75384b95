#!/bin/bash
# Side-by-side runs of bench_meshlib_noisy_scan and the peer Poisson script
# (poisson_peer.py) on the same points: per case Skavo, peer, peer, Skavo,
# all pinned to the same cores. Needs a Release build in build/release and
# the peer library installed for the measurement only.
# Usage: bench/peer/compare_noisy_scan.sh [CORES] [OUT_DIR] [CASE...]
# A CASE is shape_order:points (plane_shuffled:1000000); all eight by default.
set -u
cd "$(dirname "$0")/../.."
cores=${1:-4-7}
out=${2:-/tmp/skavo_noisy_compare}
mkdir -p "$out/pts"
bench=build/release/bin/bench_meshlib_noisy_scan
peer="/usr/bin/python3 bench/peer/poisson_peer.py"
shift $(($# < 2 ? $# : 2))
cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
  for size in 1000000 4000000; do
    for c in plane_scan plane_shuffled sphere_scan sphere_shuffled; do
      cases+=("$c:$size")
    done
  done
fi
for case in "${cases[@]}"; do
  c=${case%:*}
  size=${case#*:}
  shape=${c%_*}
  area=$([ "$shape" = plane ] && echo 10062.306 || echo 20106.193)
  echo "== $c $size load $(cut -d' ' -f1-3 /proc/loadavg)"
  SKAVO_BENCH_POINT_DIR="$out/pts" taskset -c "$cores" $bench \
    --benchmark_filter="${c}/points:${size}/" --benchmark_format=json >"$out/skavo_${c}_${size}_1.json"
  for run in 1 2; do
    taskset -c "$cores" $peer "$out/pts/points_${c}_${size}.pts" "$shape" "$area" |
      tee "$out/peer_${c}_${size}_${run}.txt"
  done
  taskset -c "$cores" $bench --benchmark_filter="${c}/points:${size}/" \
    --benchmark_format=json >"$out/skavo_${c}_${size}_2.json"
  grep -h '"real_time"' "$out/skavo_${c}_${size}_1.json" "$out/skavo_${c}_${size}_2.json"
done
