#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# korvantis-convert against ImageMagick on 1,000 icons: how long each takes to turn every icon
# into a doubled bitmap.
#
#   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKORVANTIS_BENCH=ON
#   cmake --build build-bench --target korvantis-convert
#   bench/convert_vs_imagemagick.sh [COUNT]      (default 1000)
#
# The icons are copies of the samples under COUNT different names (ICO0001.ICO, ...). Three
# runs, each on its own copy of them:
#   ours       one korvantis-convert --format bmp over the folder;
#   mogrify    one mogrify -sample 200% -format bmp over all of them, in one process;
#   per icon   one convert ICON -sample 200% BMP3:OUT for each icon.
# Prints the three wall times and how many times longer ImageMagick takes. KORVANTIS_CONVERT,
# MOGRIFY and CONVERT override the programs; the ImageMagick ones default to the copies in
# /usr/bin when they are there, so a wrapper earlier in PATH does not add its own start-up.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-1000}
ours=${KORVANTIS_CONVERT:-$source_dir/build-bench/korvantis-convert}
pick() {
  if [ -x "/usr/bin/$1" ]; then echo "/usr/bin/$1"; else command -v "$1" || true; fi
}
mogrify=${MOGRIFY:-$(pick mogrify)}
convert=${CONVERT:-$(pick convert)}
[ -x "$ours" ] || { echo "no converter at $ours: build it first" >&2; exit 1; }
if [ -z "$mogrify" ] || [ -z "$convert" ]; then
  echo "ImageMagick is missing" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/korvantis-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

samples=("$source_dir"/samples/*.ICO)
[ "${#samples[@]}" -gt 0 ] || { echo "no sample icons in $source_dir/samples" >&2; exit 1; }
mkdir -p "$work/icons"
for i in $(seq 1 "$count"); do
  cp "${samples[$(((i - 1) % ${#samples[@]}))]}" "$(printf '%s/icons/ICO%04d.ICO' "$work" "$i")"
done
for run in ours mogrify per_icon; do cp -r "$work/icons" "$work/$run"; done
mkdir -p "$work/ours_out" "$work/per_icon_out"
sync

now_ns() { date +%s%N; }
elapsed_ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b - a) / 1e6 }'; }

start=$(now_ns)
"$ours" --quiet --format bmp --out "$work/ours_out" "$work/ours"
ours_ms=$(elapsed_ms "$start" "$(now_ns)")

start=$(now_ns)
(cd "$work/mogrify" && "$mogrify" -sample 200% -format bmp ./*.ICO)
mogrify_ms=$(elapsed_ms "$start" "$(now_ns)")

start=$(now_ns)
for icon in "$work"/per_icon/*.ICO; do
  name=$(basename "$icon" .ICO)
  "$convert" "$icon" -sample 200% "BMP3:$work/per_icon_out/$name.bmp"
done
per_icon_ms=$(elapsed_ms "$start" "$(now_ns)")

# Each run must have made one bitmap per icon, or its time means nothing.
check() {
  local made
  made=$(find "$2" -name "$3" | wc -l)
  [ "$made" -eq "$count" ] || { echo "$1 made $made bitmaps, not $count" >&2; exit 1; }
}
check ours "$work/ours_out" 'x_*.bmp'
check mogrify "$work/mogrify" '*.bmp'
check "per icon" "$work/per_icon_out" '*.bmp'

printf '%d icons to 64 x 64 bitmaps\n' "$count"
printf '  korvantis-convert           %10s ms\n' "$ours_ms"
printf '  mogrify, one process        %10s ms   %6.1f x ours\n' "$mogrify_ms" \
  "$(awk -v a="$mogrify_ms" -v b="$ours_ms" 'BEGIN { print a / b }')"
printf '  convert, one per icon       %10s ms   %6.1f x ours\n' "$per_icon_ms" \
  "$(awk -v a="$per_icon_ms" -v b="$ours_ms" 'BEGIN { print a / b }')"
