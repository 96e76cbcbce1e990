#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How long the real program takes from its start to the first frame of the main screen, and
# how much memory it holds at its peak, under Xvfb, over 5 runs.
#
#   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKORVANTIS_BENCH=ON
#   cmake --build build-bench --target korvantis
#   bench/startup.sh [RUNS]            (default 5; KORVANTIS_BIN overrides the binary)
#
# The clock starts just before the binary is launched and stops when its window shows the
# desk panel's grey at program pixel (60, 200). A small X client watches for that pixel every
# millisecond, so the figure is not rounded to the screenshot tool's pace. Peak memory is
# VmHWM from /proc while the program waits at the attract prompt. The drawing path the window
# host chose is printed too; KORVANTIS_RENDER=surface|accelerated in the environment forces one.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
export KORVANTIS_BIN=${KORVANTIS_BIN:-$source_dir/build-bench/korvantis}
export KORVANTIS_BUILD_DIR=${KORVANTIS_BUILD_DIR:-$(dirname "$KORVANTIS_BIN")}
runs=${1:-5}
# shellcheck source-path=SCRIPTDIR source=../tests/e2e/lib.sh
source "$source_dir/tests/e2e/lib.sh"

# The watcher of the first frame (bench/first_frame.c).
cc -O2 -o "$E2E_TMP/first_frame" "$source_dir/bench/first_frame.c" -lX11 ||
  e2e_fail "cannot build the first-frame watcher (needs libx11-dev)"

e2e_start_x
mkdir -p "$E2E_TMP/run"
maps=()
startups=()
peaks=()
for run in $(seq 1 "$runs"); do
  start=$(e2e_now_ms)
  e2e_start "$E2E_TMP/run" KORVANTIS_RENDER_REPORT=1
  times=$("$E2E_TMP/first_frame" 60 200 AAAAAA 30000) ||
    e2e_fail "run $run: the main screen never appeared"
  read -r mapped shown <<<"$times"
  maps+=($((mapped - start)))
  startups+=($((shown - start)))
  sleep 1
  peaks+=("$(awk '/^VmHWM:/ { print $2 }' "/proc/$E2E_PID/status")")
  e2e_signal TERM
  e2e_wait_exit 5 >/dev/null
  path=$(sed -n 's/^korvantis: drawing path: //p' "$E2E_TMP/stderr")
  echo "run $run: window mapped after ${maps[-1]} ms, first frame after ${startups[-1]} ms," \
    "peak memory ${peaks[-1]} kB"
done

summary() {
  printf '%s\n' "$@" | sort -n | awk '
    { v[NR] = $1; sum += $1 }
    END { printf "min %d, median %d, max %d, mean %.0f", v[1], v[int((NR + 1) / 2)], v[NR], sum / NR }'
}
echo "start to window mapped (ms): $(summary "${maps[@]}")"
echo "start to first frame (ms):   $(summary "${startups[@]}")"
echo "peak memory, VmHWM (kB):     $(summary "${peaks[@]}")"
echo "drawing path: ${path:-not reported}"
