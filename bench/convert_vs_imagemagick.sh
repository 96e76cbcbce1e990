#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# korvantis-convert against ImageMagick and against the floor, on 1,000 and 10,000 icons: how
# long each takes to turn every icon into a doubled bitmap.
#
#   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKORVANTIS_BENCH=ON
#   cmake --build build-bench --target korvantis-convert convert_floor
#   bench/convert_vs_imagemagick.sh [COUNT...]      (default 1000 10000)
#
# The icons are copies of the samples under COUNT different names (ICO00001.ICO, ...). Each run
# starts on its own fresh copy, after a sync, so no run pays for another's writing:
#   ours, empty       korvantis-convert --format bmp into an empty folder;
#   ours, over        the same again, over the files of the first run;
#   ours, in place    into the icons' own folder (the default --out .);
#   floor, ...        the same three with convert_floor: open, write 2166 bytes, close and
#                     rename per icon, one sync at the end, nothing read or computed;
#   mogrify           one mogrify -sample 200% -format bmp over all icons, in one process;
#   mogrify -P N      the same shared out over every core with xargs -P.
# Ours and the floor end with one sync; mogrify is timed without and with a sync after it.
# Each figure is the best of BENCH_RUNS runs (default 3): a busy machine only ever adds time.
# KORVANTIS_CONVERT, CONVERT_FLOOR and MOGRIFY override the programs; mogrify defaults to the
# copy in /usr/bin when it is there, so a wrapper earlier in PATH does not add its own start-up.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
counts=("$@")
runs=${BENCH_RUNS:-3}
[ "${#counts[@]}" -gt 0 ] || counts=(1000 10000)
ours=${KORVANTIS_CONVERT:-$source_dir/build-bench/korvantis-convert}
floor=${CONVERT_FLOOR:-$source_dir/build-bench/bench/convert_floor}
pick() {
  if [ -x "/usr/bin/$1" ]; then echo "/usr/bin/$1"; else command -v "$1" || true; fi
}
mogrify=${MOGRIFY:-$(pick mogrify)}
cores=$(nproc)
for program in "$ours" "$floor"; do
  [ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
done
[ -n "$mogrify" ] || { echo "ImageMagick is missing" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/korvantis-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
samples=("$source_dir"/samples/*.ICO)
[ "${#samples[@]}" -gt 0 ] || { echo "no sample icons in $source_dir/samples" >&2; exit 1; }

now_ns() { date +%s%N; }
seconds_since() { awk -v a="$1" -v b="$(now_ns)" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'; }
# A fresh copy of the icons as $work/run, synced, so the timed run starts clean.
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
  [ "$made" -eq "$count" ] || { echo "$1 made $made bitmaps, not $count" >&2; exit 1; }
}
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b ? a : b) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

for count in "${counts[@]}"; do
  rm -rf "$work/icons"
  mkdir -p "$work/icons"
  for i in $(seq 1 "$count"); do
    cp "${samples[$(((i - 1) % ${#samples[@]}))]}" "$(printf '%s/icons/ICO%05d.ICO' "$work" "$i")"
  done

  ours_empty=9e9 ours_over=9e9 ours_in_place=9e9
  floor_empty=9e9 floor_over=9e9 floor_in_place=9e9
  mogrify_one=9e9 mogrify_one_synced=9e9 mogrify_all=9e9 mogrify_all_synced=9e9
  for _ in $(seq 1 "$runs"); do
    fresh
    start=$(now_ns)
    "$ours" --quiet --format bmp --out "$work/out" "$work/run"
    ours_empty=$(least "$ours_empty" "$(seconds_since "$start")")
    check "ours, empty" "$work/out" 'x_*.bmp'
    sync
    start=$(now_ns)
    "$ours" --quiet --format bmp --out "$work/out" "$work/run"
    ours_over=$(least "$ours_over" "$(seconds_since "$start")")
    fresh
    start=$(now_ns)
    (cd "$work/run" && "$ours" --quiet --format bmp .)
    ours_in_place=$(least "$ours_in_place" "$(seconds_since "$start")")
    check "ours, in place" "$work/run" 'x_*.bmp'

    fresh
    floor_empty=$(least "$floor_empty" "$("$floor" "$work/run" "$work/out")")
    sync
    floor_over=$(least "$floor_over" "$("$floor" "$work/run" "$work/out")")
    fresh
    floor_in_place=$(least "$floor_in_place" "$("$floor" "$work/run" "$work/run")")

    fresh
    start=$(now_ns)
    (cd "$work/run" && "$mogrify" -sample 200% -format bmp ./*.ICO)
    mogrify_one=$(least "$mogrify_one" "$(seconds_since "$start")")
    sync
    mogrify_one_synced=$(least "$mogrify_one_synced" "$(seconds_since "$start")")
    check mogrify "$work/run" 'ICO*.bmp'
    fresh
    per_process=$(((count + cores - 1) / cores))
    start=$(now_ns)
    (cd "$work/run" && printf '%s\n' ./*.ICO |
      xargs -P "$cores" -n "$per_process" "$mogrify" -sample 200% -format bmp)
    mogrify_all=$(least "$mogrify_all" "$(seconds_since "$start")")
    sync
    mogrify_all_synced=$(least "$mogrify_all_synced" "$(seconds_since "$start")")
    check "mogrify -P" "$work/run" 'ICO*.bmp'
  done

  printf '%d icons to 64 x 64 bitmaps, %d cores, best of %d runs\n' "$count" "$cores" "$runs"
  printf '  %-34s %8s s   %6s x floor\n' "korvantis-convert, empty folder" "$ours_empty" \
    "$(ratio "$ours_empty" "$floor_empty")"
  printf '  %-34s %8s s   %6s x floor\n' "korvantis-convert, over existing" "$ours_over" \
    "$(ratio "$ours_over" "$floor_over")"
  printf '  %-34s %8s s   %6s x floor   %s x empty folder\n' "korvantis-convert, in place" \
    "$ours_in_place" "$(ratio "$ours_in_place" "$floor_in_place")" \
    "$(ratio "$ours_in_place" "$ours_empty")"
  printf '  %-34s %8s s\n' "floor, empty folder" "$floor_empty"
  printf '  %-34s %8s s\n' "floor, over existing" "$floor_over"
  printf '  %-34s %8s s\n' "floor, in place" "$floor_in_place"
  # Ours ends with a sync that makes its files durable; mogrify does not, so it is timed both
  # as it is and with a sync after it.
  printf '  %-34s %8s s   %6s x ours\n' "mogrify, one process" "$mogrify_one" \
    "$(ratio "$mogrify_one" "$ours_empty")"
  printf '  %-34s %8s s   %6s x ours\n' "mogrify, one process, then sync" "$mogrify_one_synced" \
    "$(ratio "$mogrify_one_synced" "$ours_empty")"
  printf '  %-34s %8s s   %6s x ours\n' "mogrify, xargs -P $cores" "$mogrify_all" \
    "$(ratio "$mogrify_all" "$ours_empty")"
  printf '  %-34s %8s s   %6s x ours\n' "mogrify, xargs -P $cores, then sync" \
    "$mogrify_all_synced" "$(ratio "$mogrify_all_synced" "$ours_empty")"
done
