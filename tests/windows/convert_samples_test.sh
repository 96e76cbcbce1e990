#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# korvantis-convert.exe under wine does what the Linux build's korvantis-convert does with the
# same inputs: the same files under the same names, byte for byte, the same messages and the same
# exit codes. Every file of samples/ in every format, the outputs read back, a second run that
# leaves everything as it is, names beyond ASCII in a folder and on the command line, and bad
# arguments. One wine process per run, all in the shared prefix.
# shellcheck source-path=SCRIPTDIR source=../scripts/lib.sh
source "$(dirname "$0")/../scripts/lib.sh"
: "${KORVANTIS_WINDOWS_DIR:?the Windows build}" "${KORVANTIS_WINE:?the wine wrapper}"
linux=${KORVANTIS_RELEASE_DIR:-}/korvantis-convert
windows=$KORVANTIS_WINDOWS_DIR/korvantis-convert.exe
[ -x "$linux" ] || { echo "SKIP: no korvantis-convert in KORVANTIS_RELEASE_DIR"; exit 77; }
[ -f "$windows" ] || fail "no $windows"

cd "$scratch"
cp -r "$source_dir/samples" in
mkdir names
cp in/SUN.ICO names/café.ico
cp in/MOON.ICO names/日本.ico
mkdir linux windows
wine_seconds=0

# convert SYSTEM ARGS...: runs that system's converter in this folder, each system writing into
# its own folder (the @ in an argument stands for it); what it printed goes to SYSTEM/said.N,
# line ends, the seconds of the summary and the separators of joined paths (in\SUN.ICO on
# Windows) made alike, and its status to SYSTEM/status.N.
runs=0
convert() {
  local system=$1 args=() arg status start end
  shift
  for arg in "$@"; do args+=("${arg//@/$system}"); done
  set +e
  if [ "$system" = linux ]; then
    "$linux" "${args[@]}" >"$system/out" 2>"$system/err"
    status=$?
  else
    start=$(date +%s.%N)
    "$KORVANTIS_WINE" "$windows" "${args[@]}" >"$system/out" 2>"$system/err"
    status=$?
    end=$(date +%s.%N)
    wine_seconds=$(echo "$wine_seconds + $end - $start" | bc)
  fi
  set -e
  cat "$system/out" "$system/err" | tr -d '\r' |
    sed -E 's|\\|/|g; s/in [0-9]+\.[0-9]+ s$/in T s/' >"$system/said.$runs"
  echo "$status" >"$system/status.$runs"
}

# both ARGS...: the run on both systems, which must end alike.
both() {
  convert linux "$@"
  convert windows "$@"
  local l w
  l=$(cat "linux/status.$runs")
  w=$(cat "windows/status.$runs")
  [ "$l" = "$w" ] || fail "korvantis-convert $* ended with $l on Linux, $w on Windows"
  diff -u "linux/said.$runs" "windows/said.$runs" >&2 ||
    fail "korvantis-convert $* said other things on Windows (above)"
  runs=$((runs + 1))
  last_status=$l
}

# Every file of samples/: the icons and the folder of long names convert, korvanti.99p is no
# icon (status 1).
both --out @/all in in/meer in/korvanti.99p
[ "$last_status" = 1 ] || fail "samples/ ended with $last_status, not 1"
both --format png --rotate 1 --mirror --remap --out @/png in in/meer
both --lenient --rotate 3 --out @/lenient in/korvanti.99p in/meer
# The outputs read back, and a second run over converted files that writes nothing.
both --format png --out @/back @/all/x_SUN.64P @/all/x_MOON.bmp @/all/x_MYFAVO~1.64P
both --verbose --out @/all in in/meer
grep -q '^44 icons: 0 written, 88 unchanged, in T s$' linux/said.$((runs - 1)) ||
  fail "the second run was not left as it was: $(cat linux/said.$((runs - 1)))"
# Files that are there replaced with other bytes, forced or not.
both --rotate 2 --out @/all in/SUN.ICO in/meer
both --force --out @/all in/MOON.ICO
# Names beyond ASCII, in a folder and named on the command line.
both --out @/names names
both --format bmp --out @/named names/café.ico names/日本.ico
[ "$last_status" = 0 ] || fail "the named icons ended with $last_status"
# What it says of itself, and usage errors and a missing file.
both --version
both --help
both --rotate 5 in
[ "$last_status" = 2 ] || fail "--rotate 5 ended with $last_status, not 2"
both --no-such-option in
both --out @/missing nowhere.ico
[ "$last_status" = 1 ] || fail "a missing icon ended with $last_status, not 1"
both --out in/SUN.ICO in/MOON.ICO
both --out in/SUN.ICO/sub in/MOON.ICO
[ "$last_status" = 1 ] || fail "an output folder inside a file ended with $last_status, not 1"

# Ctrl-C while a run goes on (wine makes SIGINT the console's Ctrl-C), once its first file is
# there: the icons under way are finished, nothing half written or temporary stays, and the
# status is 130, as on Linux.
mkdir many stopped
tee many/SUN{1..3000}.ICO <in/SUN.ICO >/dev/null
"$KORVANTIS_WINE" "$windows" --jobs 1 --out stopped many >stopped.out 2>stopped.err &
run=$!
for _ in $(seq 600); do
  [ -z "$(ls stopped)" ] || break
  sleep 0.05
done
kill -INT "$run"
set +e
wait "$run"
status=$?
set -e
[ "$status" = 130 ] || fail "Ctrl-C ended the run with $status, not 130: $(cat stopped.err)"
grep -q 'stopped by a signal; [0-9]* of 3000 icons not started' stopped.err ||
  fail "no word of the stop: $(cat stopped.err)"
[ -z "$(find stopped -name '.*')" ] || fail "left behind: $(find stopped -name '.*')"
"$linux" --quiet --out sun in/SUN.ICO
for file in stopped/x_*; do
  cmp -s "$file" "sun/x_SUN.${file##*.}" || fail "$file is not what it should be"
done

# The files themselves, names and bytes, the record of aliases too.
diff -r linux windows --exclude='said.*' --exclude='status.*' --exclude=out --exclude=err >&2 ||
  fail "the Windows build wrote other files (above)"
# café.ico and 日本.ico have aliases, as the program lists them.
names=$(cd windows/names && LC_ALL=C find . -name 'x_*' | sort | tr '\n' ' ')
[ "$names" = "./x_CAF~1.64P ./x_CAF~1.bmp ./x_~1.64P ./x_~1.bmp " ] ||
  fail "the names beyond ASCII came out as $names"
outputs=$(find windows -type f -name 'x_*' | wc -l)
# Every icon of samples/ in both formats and as a PNG at least.
[ "$outputs" -ge 132 ] || fail "only $outputs outputs"
echo "$test_name: ok ($outputs outputs alike, $runs runs, wine's runs took $(printf '%.1f' "$wine_seconds") s)"
