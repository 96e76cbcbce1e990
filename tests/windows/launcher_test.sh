#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# korvantis.exe's command line under wine, with no display: --help and --version reach a pipe and
# a file though the program has no console of its own, in CR LF lines, and a refusal is one line on stderr with
# exit 2, a name beyond ASCII passed through as it was typed.
set -euo pipefail
: "${KORVANTIS_WINDOWS_DIR:?the Windows build}"
: "${KORVANTIS_WINE:?the wine wrapper}"
: "${KORVANTIS_BUILD_DIR:?the Linux test build}"
exe=$KORVANTIS_WINDOWS_DIR/korvantis.exe
if [ ! -f "$exe" ]; then
  echo "SKIP: no korvantis.exe in $KORVANTIS_WINDOWS_DIR"
  exit 77
fi
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvantis-launcher.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$KORVANTIS_BUILD_DIR/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $KORVANTIS_BUILD_DIR/CMakeCache.txt"
# No display: the answers come before any window would open.
run() { env -u DISPLAY KORVANTIS_STOP_BOX=0 "$KORVANTIS_WINE" "$exe" "$@" </dev/null; }

# Lines end as Windows ends them, in CR LF.
piped=$(run --version | tr -d '\r')
[ "$piped" = "korvantis $version" ] || fail "--version through a pipe printed '$piped'"
run --help >"$scratch/help.crlf"
tr -d '\r' <"$scratch/help.crlf" >"$scratch/help.txt"
[ "$(grep -c $'\r$' "$scratch/help.crlf")" -eq "$(wc -l <"$scratch/help.txt")" ] ||
  fail "--help's lines do not all end in CR LF"
head -n1 "$scratch/help.txt" | grep -q '^usage: korvantis ' || fail "--help into a file: $(cat "$scratch/help.txt")"
grep -q '^Sample icons: the samples folder beside korvantis.exe$' "$scratch/help.txt" ||
  fail "--help does not say where the samples are"

refuse() { # EXPECTED_LINE ARG...
  local expected=$1 code=0
  shift
  run "$@" >"$scratch/out" 2>"$scratch/err" || code=$?
  [ "$code" -eq 2 ] || fail "$*: exit $code, not 2"
  [ ! -s "$scratch/out" ] || fail "$*: stdout '$(cat "$scratch/out")'"
  [ "$(tr -d '\r' <"$scratch/err")" = "$expected" ] || fail "$*: stderr '$(cat "$scratch/err")'"
}
refuse "korvantis: unknown option '--bogus'; usage: korvantis [FOLDER | FILE.ICO | -h | --help | --version]" --bogus
refuse "korvantis: café/日本.ico: no such file or folder" "café/日本.ico"
echo "korvantis.exe's command line under wine: ok"
