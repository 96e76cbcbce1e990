#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# korvantis-convert against the floor and against ImageMagick, on 1,000, 10,000 and 100,000
# icons: how long each takes to turn every icon into a doubled bitmap, and its peak memory.
#
#   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKORVANTIS_BENCH=ON
#   cmake --build build-bench --target korvantis-convert convert_floor measure
#   bench/convert_vs_imagemagick.sh [COUNT...]      (default 1000 10000 100000)
#
# The icons are copies of the samples under COUNT different 8.3 names, half in capitals
# (IC000001.ICO) and half not (ic050001.ico). Each case starts after a sync, from its own fresh
# copy where it says so, so no run pays for another's writing:
#   new files, empty folder   --format bmp into an empty folder (fresh);
#   again, unchanged          the same command again over its outputs: nothing to write;
#   again, ten icons added    the same once ten more icons are in the folder;
#   --force                   the same with --force: every output replaced;
#   new files, in place       into the icons' own folder, the default --out . (fresh);
#   floor, ...                convert_floor on as many threads: per icon it only writes 2166
#                             bytes, linked in (new) or renamed over (existing), one syncfs;
#   mogrify                   mogrify -sample 200% -format bmp, one process at a time;
#   mogrify -P N              the same shared out over every core with xargs -P.
# Ours and the floor end with their sync; mogrify is timed without and with a sync after it.
# Each time is the best of BENCH_RUNS runs (default 3; BENCH_RUNS_LARGE, default 1, from
# 100,000 icons on, where one run of everything takes minutes); the peak memory is the largest
# of those runs. BENCH_JOBS sets the threads of ours and the floor (default: ours' default, and
# as many for the floor). KORVANTIS_CONVERT, CONVERT_FLOOR, MEASURE and MOGRIFY override the
# programs; mogrify defaults to the copy in /usr/bin when it is there, so a wrapper earlier in
# PATH does not add its own start-up.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
counts=("$@")
[ "${#counts[@]}" -gt 0 ] || counts=(1000 10000 100000)
ours=${KORVANTIS_CONVERT:-$source_dir/build-bench/korvantis-convert}
floor=${CONVERT_FLOOR:-$source_dir/build-bench/bench/convert_floor}
measure=${MEASURE:-$source_dir/build-bench/bench/measure}
pick() {
  if [ -x "/usr/bin/$1" ]; then echo "/usr/bin/$1"; else command -v "$1" || true; fi
}
mogrify=${MOGRIFY:-$(pick mogrify)}
cores=$(nproc)
for program in "$ours" "$floor" "$measure"; do
  [ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
done
[ -n "$mogrify" ] || { echo "ImageMagick is missing" >&2; exit 1; }
jobs_wanted=()
if [ -n "${BENCH_JOBS:-}" ]; then
  jobs_wanted=(--jobs "$BENCH_JOBS")
  floor_jobs=$BENCH_JOBS
else
  floor_jobs=$((cores < 4 ? cores : 4))  # ours' default: one per core, at most four
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/korvantis-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
samples=("$source_dir"/samples/*.ICO)
[ "${#samples[@]}" -gt 0 ] || { echo "no sample icons in $source_dir/samples" >&2; exit 1; }
cat "${samples[@]}" >"$work/round"
icon_size=$(stat -c %s "${samples[0]}")

# COUNT icons into $work/icons in a few processes: the samples over and over, cut by split.
make_icons() {
  local count=$1 half=$(($1 / 2))
  rm -rf "$work/icons"
  mkdir -p "$work/icons"
  repeat() {  # whole rounds of the samples, then the first few of them once more
    local n=$1 r
    for ((r = 0; r < n / ${#samples[@]}; r++)); do cat "$work/round"; done
    head -c $((n % ${#samples[@]} * icon_size)) "$work/round"
  }
  repeat "$half" | (cd "$work/icons" &&
    split -b "$icon_size" -a 6 --numeric-suffixes=1 --additional-suffix=.ICO - IC)
  repeat $((count - half)) | (cd "$work/icons" &&
    split -b "$icon_size" -a 6 --numeric-suffixes=$((half + 1)) --additional-suffix=.ico - ic)
}
# A fresh copy of the icons as $work/run and an empty $work/out, synced.
fresh() {
  rm -rf "$work/run" "$work/out"
  cp -r "$work/icons" "$work/run"
  mkdir -p "$work/out"
  sync
}
# Each run must have made one bitmap per icon, or its time means nothing.
check() {
  local made
  made=$(find "$2" -maxdepth 1 -iname "$3" | wc -l)
  [ "$made" -eq "$4" ] || { echo "$1 made $made bitmaps, not $4" >&2; exit 1; }
}
# best NAME "SECONDS KB": keeps the least time and the largest peak under NAME.
declare -A seconds peak
best() {
  local s=${2% *} kb=${2#* }
  seconds[$1]=$(awk -v a="${seconds[$1]:-9e9}" -v b="$s" 'BEGIN { print (b < a ? b : a) }')
  peak[$1]=$((kb > ${peak[$1]:-0} ? kb : ${peak[$1]:-0}))
}
# Runs a shell line, then a sync, timing both: "SECONDS_WITHOUT SECONDS_WITH KB".
synced() {
  local start without
  start=$(date +%s%N)
  without=$("$measure" bash -c "$1")
  sync
  echo "${without% *} $(awk -v a="$start" -v b="$(date +%s%N)" \
    'BEGIN { printf "%.4f", (b - a) / 1e9 }') ${without#* }"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

for count in "${counts[@]}"; do
  runs=${BENCH_RUNS:-3}
  [ "$count" -lt 100000 ] || runs=${BENCH_RUNS_LARGE:-1}
  make_icons "$count"
  seconds=() peak=()
  for _ in $(seq 1 "$runs"); do
    fresh
    best empty "$("$measure" "$ours" --quiet "${jobs_wanted[@]}" --format bmp --out "$work/out" "$work/run")"
    check "ours, empty" "$work/out" 'x_*.bmp' "$count"
    sync
    best unchanged "$("$measure" "$ours" --quiet "${jobs_wanted[@]}" --format bmp --out "$work/out" "$work/run")"
    for i in $(seq 1 10); do
      cp "${samples[$((i % ${#samples[@]}))]}" "$(printf '%s/run/nw%06d.ico' "$work" "$i")"
    done
    sync
    best added "$("$measure" "$ours" --quiet "${jobs_wanted[@]}" --format bmp --out "$work/out" "$work/run")"
    check "ours, ten added" "$work/out" 'x_*.bmp' $((count + 10))
    sync
    best force "$("$measure" "$ours" --quiet "${jobs_wanted[@]}" --force --format bmp --out "$work/out" "$work/run")"
    fresh
    best in_place "$(cd "$work/run" && "$measure" "$ours" --quiet "${jobs_wanted[@]}" --format bmp .)"
    check "ours, in place" "$work/run" 'x_*.bmp' "$count"

    fresh
    best floor_empty "$("$measure" "$floor" -j "$floor_jobs" "$work/run" "$work/out")"
    check "floor, empty" "$work/out" 'x_*.bmp' "$count"
    sync
    best floor_over "$("$measure" "$floor" -j "$floor_jobs" "$work/run" "$work/out")"
    fresh
    best floor_in_place "$("$measure" "$floor" -j "$floor_jobs" "$work/run" "$work/run")"
    check "floor, in place" "$work/run" 'x_*.bmp' "$count"

    fresh
    read -r s s_synced kb < <(synced "cd '$work/run' && printf '%s\n' ./*.[iI][cC][oO] |
      xargs '$mogrify' -sample 200% -format bmp")
    best mogrify "$s $kb"
    best mogrify_synced "$s_synced $kb"
    check mogrify "$work/run" 'ic*.bmp' "$count"
    fresh
    per_process=$(((count + cores - 1) / cores))
    read -r s s_synced kb < <(synced "cd '$work/run' && printf '%s\n' ./*.[iI][cC][oO] |
      xargs -P $cores -n $per_process '$mogrify' -sample 200% -format bmp")
    best mogrify_all "$s $kb"
    best mogrify_all_synced "$s_synced $kb"
    check "mogrify -P" "$work/run" 'ic*.bmp' "$count"
  done

  threads="${BENCH_JOBS:-default} threads"
  printf '%d icons to 64 x 64 bitmaps, %d cores, ours on %s, the floor on %d, best of %d\n' \
    "$count" "$cores" "$threads" "$floor_jobs" "$runs"
  printf '  %-40s %8s %8s\n' "" "seconds" "peak MB"
  row() {  # NAME KEY [COMPARISON]
    printf '  %-40s %8.3f %8.1f   %s\n' "$1" "${seconds[$2]}" \
      "$(awk -v kb="${peak[$2]}" 'BEGIN { print kb / 1024 }')" "${3:-}"
  }
  row "ours, new files into an empty folder" empty \
    "$(ratio "${seconds[empty]}" "${seconds[floor_empty]}") x floor"
  row "ours, new files in place" in_place \
    "$(ratio "${seconds[in_place]}" "${seconds[floor_in_place]}") x floor"
  row "ours, again over unchanged outputs" unchanged \
    "$(ratio "${seconds[unchanged]}" "${seconds[empty]}") x empty folder"
  row "ours, again after ten icons added" added \
    "$(ratio "${seconds[added]}" "${seconds[empty]}") x empty folder"
  row "ours, --force over existing outputs" force \
    "$(ratio "${seconds[force]}" "${seconds[floor_over]}") x floor"
  row "floor, empty folder" floor_empty
  row "floor, in place" floor_in_place
  row "floor, over existing outputs" floor_over
  row "mogrify, one at a time" mogrify "$(ratio "${seconds[mogrify]}" "${seconds[empty]}") x ours"
  row "mogrify, one at a time, then sync" mogrify_synced \
    "$(ratio "${seconds[mogrify_synced]}" "${seconds[empty]}") x ours"
  row "mogrify, xargs -P $cores" mogrify_all \
    "$(ratio "${seconds[mogrify_all]}" "${seconds[empty]}") x ours"
  row "mogrify, xargs -P $cores, then sync" mogrify_all_synced \
    "$(ratio "${seconds[mogrify_all_synced]}" "${seconds[empty]}") x ours"
done
