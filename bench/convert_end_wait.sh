#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How long the end of a korvantis-convert run waits for the disk, on a quiet file system and
# while another program writes a 2 GB file to the same one: from the first sync call of the run
# to the end of its last (read from strace, which traces only those calls).
#
#   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKORVANTIS_BENCH=ON
#   cmake --build build-bench --target korvantis-convert
#   bench/convert_end_wait.sh [COUNT]                 (default 1000 icons)
#
# KORVANTIS_CONVERT names the converter (default build-bench/korvantis-convert);
# KORVANTIS_CONVERT_BEFORE, when set, names another build (an older commit, say) measured the
# same way beside it. The work folder is under TMPDIR (default /tmp), so the writer shares its
# file system; WRITER_MB changes the writer's size. Each figure is the median of BENCH_RUNS runs
# (default 3): a busy disk varies from run to run.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-1000}
runs=${BENCH_RUNS:-3}
writer_mb=${WRITER_MB:-2048}
after=${KORVANTIS_CONVERT:-$source_dir/build-bench/korvantis-convert}
before=${KORVANTIS_CONVERT_BEFORE:-}
command -v strace >/dev/null || { echo "strace is missing (apt-get install strace)" >&2; exit 1; }
programs=()
[ -n "$before" ] && programs+=("$before")
programs+=("$after")
for program in "${programs[@]}"; do
  [ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/korvantis-bench.XXXXXX")
writer=
stop_writer() {
  if [ -n "$writer" ]; then
    kill "$writer" 2>/dev/null || true
    wait "$writer" 2>/dev/null || true
    writer=
  fi
  rm -f "$work/big"  # its pages go unwritten
}
trap 'stop_writer; rm -rf "$work"' EXIT

samples=("$source_dir"/samples/*.ICO)
mkdir -p "$work/icons"
for i in $(seq 1 "$count"); do
  cp "${samples[$(((i - 1) % ${#samples[@]}))]}" "$(printf '%s/icons/ICO%05d.ICO' "$work" "$i")"
done
sync

# Starts the writer and returns once it has written half of its file, so it is in full flow.
start_writer() {
  dd if=/dev/zero of="$work/big" bs=1M count="$writer_mb" status=none &
  writer=$!
  local half=$((writer_mb * 1024 * 1024 / 2))
  while [ "$(stat -c %s "$work/big" 2>/dev/null || echo 0)" -lt "$half" ]; do
    kill -0 "$writer" 2>/dev/null || break
    sleep 0.05
  done
}

# One run into an empty folder: prints the end-of-run wait and the whole run, in seconds.
one_run() {
  rm -rf "$work/out" "$work/trace"
  mkdir -p "$work/out"
  local start end
  start=$(date +%s%N)
  strace -f -q --seccomp-bpf -ttt -T -e trace=syncfs,fsync,fdatasync -o "$work/trace" \
    "$1" --quiet --out "$work/out" "$work/icons"
  end=$(date +%s%N)
  awk -v whole="$(((end - start) / 1000))" '
    # A call another thread cut in two ends at its "resumed" line.
    match($0, /[0-9]+\.[0-9]+ <\.\.\. (syncfs|fsync|fdatasync) resumed>/) {
      split(substr($0, RSTART), parts, " ")
      if (parts[1] + 0 > last) last = parts[1] + 0
      next
    }
    match($0, /[0-9]+\.[0-9]+ (syncfs|fsync|fdatasync)\(/) {
      split(substr($0, RSTART), parts, " ")
      began = parts[1] + 0
      took = ($NF ~ /^<[0-9.]+>$/) ? substr($NF, 2, length($NF) - 2) + 0 : 0
      if (first == "" || began < first) first = began
      if (began + took > last) last = began + took
    }
    END { printf "%.3f %.3f\n", (first == "" ? 0 : last - first), whole / 1e6 }
' "$work/trace"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%d icons, %d files; the end-of-run wait (the whole run), median of %d runs\n' \
  "$count" "$((2 * count))" "$runs"
for program in "${programs[@]}"; do
  for load in quiet busy; do
    waits=() wholes=()
    for _ in $(seq 1 "$runs"); do
      [ "$load" = busy ] && start_writer
      read -r wait whole < <(one_run "$program")
      [ "$load" = busy ] && stop_writer
      waits+=("$wait")
      wholes+=("$whole")
      sync
    done
    label="quiet disk"
    [ "$load" = busy ] && label="a ${writer_mb} MB writer beside it"
    printf '  %-45s %-22s %7s s  (%s s)\n' "$program" "$label" \
      "$(printf '%s\n' "${waits[@]}" | median)" "$(printf '%s\n' "${wholes[@]}" | median)"
  done
done
