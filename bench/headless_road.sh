#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The wall time of the whole road through the program on the headless machine: the attract
# prompt, "ON", an icon loaded from a subfolder, turned and mirrored, saved as a bitmap and as
# an image block, both information pages, both gallery pages, "OFF", "EXIT" and the farewell,
# as the whole_road tool clicks it. Its virtual clock shows what a user would sit through.
#
#   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKORVANTIS_BENCH=ON
#   cmake --build build-bench --target whole_road
#   bench/headless_road.sh [RUNS]      (default 5; WHOLE_ROAD overrides the tool)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
road=${WHOLE_ROAD:-$source_dir/build-bench/whole_road}
runs=${1:-5}
[ -x "$road" ] || { echo "no road tool at $road: build it first" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/korvantis-road.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The start folder the tool expects: the logo, and ICONS with the samples and kat.ico.
prepare_run() {
  mkdir -p "$1/ICONS"
  cp "$source_dir/samples/korvanti.99p" "$1/"
  cp "$source_dir"/samples/*.ICO "$source_dir/samples/meer/kat.ico" "$1/ICONS/"
}

now_ns() { date +%s%N; }
walls=()
for run in $(seq 1 "$runs"); do
  rm -rf "$work/RUN"
  prepare_run "$work/RUN"
  start=$(now_ns)
  if ! "$road" "$work/RUN" >"$work/log" 2>&1; then
    echo "run $run: the road did not end well: $(tail -n 3 "$work/log")" >&2
    exit 1
  fi
  wall=$((($(now_ns) - start) / 1000000))
  walls+=("$wall")
  # The tool's last line: "exit code 0 at T ms", T on the virtual clock.
  virtual=$(tail -n 1 "$work/log" | sed -n 's/.* at \([0-9]*\) ms$/\1/p')
  echo "run $run: $wall ms wall, virtual clock at the end $virtual ms"
done
printf '%s\n' "${walls[@]}" | sort -n | awk '
  { v[NR] = $1; sum += $1 }
  END { printf "headless road, wall (ms): min %d, median %d, max %d, mean %.0f\n",
        v[1], v[int((NR + 1) / 2)], v[NR], sum / NR }'
