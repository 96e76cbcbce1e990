#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How long the real program takes from its start to the first frame of the main screen in three
# folders of about 100,000 names, under Xvfb, over 3 runs each: plain 8.3 names (I000000.ICO),
# hash-style long names (img_%08x.ico) whose six-character stems shorten alike, and 99,792
# long names sharing one six-character stem (myicon_NNNNN.ico). With build-bench's
# dos_view_bench it also prints what the DOS view of each folder costs in itself.
#
#   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKORVANTIS_BENCH=ON
#   cmake --build build-bench --target korvantis dos_view_bench
#   bench/big_folders.sh [RUNS]        (default 3; KORVANTIS_BIN overrides the binary)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
export KORVANTIS_BIN=${KORVANTIS_BIN:-$source_dir/build-bench/korvantis}
export KORVANTIS_BUILD_DIR=${KORVANTIS_BUILD_DIR:-$(dirname "$KORVANTIS_BIN")}
runs=${1:-3}
# shellcheck source-path=SCRIPTDIR source=../tests/e2e/lib.sh
source "$source_dir/tests/e2e/lib.sh"

cc -O2 -o "$E2E_TMP/first_frame" "$source_dir/bench/first_frame.c" -lX11 ||
  e2e_fail "cannot build the first-frame watcher (needs libx11-dev)"

# Empty files: the names are what costs, not the bytes.
make_folder() {
  mkdir -p "$1"
  (cd "$1" && xargs touch)
}
seq -f 'I%06g.ICO' 0 99999 | make_folder "$E2E_TMP/plain"
awk 'BEGIN { for (i = 0; i < 100000; ++i) printf "img_%08x.ico\n", (i * 2654435761) % 4294967296 }' |
  make_folder "$E2E_TMP/hash"
seq -f 'myicon_%05g.ico' 0 99791 | make_folder "$E2E_TMP/stem"

e2e_start_x
for folder in plain hash stem; do
  names=$(find "$E2E_TMP/$folder" -mindepth 1 -maxdepth 1 | wc -l)
  startups=()
  for run in $(seq 1 "$runs"); do
    start=$(e2e_now_ms)
    e2e_start "$E2E_TMP/$folder"
    times=$("$E2E_TMP/first_frame" 60 200 AAAAAA 60000) ||
      e2e_fail "$folder, run $run: the main screen never appeared"
    read -r _ shown <<<"$times"
    startups+=($((shown - start)))
    e2e_signal TERM
    e2e_wait_exit 30 >/dev/null
  done
  sorted=$(printf '%s\n' "${startups[@]}" | sort -n | tr '\n' ' ')
  echo "$folder ($names names): start to main screen ${sorted% } ms"
  view_bench=$(dirname "$KORVANTIS_BIN")/bench/dos_view_bench
  if [ -x "$view_bench" ]; then "$view_bench" "$E2E_TMP/$folder" | sed 's/^[^:]*:/  DOS view:/'; fi
done
