#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows download (make windows): build-windows/korvantis-VERSION-windows-x86_64.zip holds,
# in one folder, every program the Windows build has, the samples, README.txt and LICENSE.txt
# with Windows line ends; and the script that packs it gives the same bytes twice.
set -euo pipefail
: "${KORVANTIS_WINDOWS_DIR:?the Windows build}" "${KORVANTIS_SOURCE_DIR:?the tree}" "${KORVANTIS_WINE:?the wine wrapper}"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
version=$(sed -n 's/^project(korvantis VERSION \([^ ]*\) .*/\1/p' "$KORVANTIS_SOURCE_DIR/CMakeLists.txt")
top=korvantis-$version-windows-x86_64
zip=$KORVANTIS_WINDOWS_DIR/$top.zip
[ -f "$zip" ] || fail "no $zip (make windows builds it)"

cmake -E tar tf "$zip" >"$scratch/entries" || fail "$zip cannot be read"
want=("$top/README.txt" "$top/LICENSE.txt")
for sample in "$KORVANTIS_SOURCE_DIR"/samples/*; do
  [ -f "$sample" ] && want+=("$top/samples/${sample##*/}")
done
for program in korvantis.exe korvantis-convert.exe; do
  [ -f "$KORVANTIS_WINDOWS_DIR/$program" ] && want+=("$top/$program")
done
for entry in "${want[@]}"; do
  grep -qxF "$entry" "$scratch/entries" || fail "$entry is not in the zip"
done
if grep -v "^$top/" "$scratch/entries"; then fail "entries outside $top/"; fi

(cd "$scratch" && cmake -E tar xf "$zip")
for text in README.txt LICENSE.txt; do
  lines=$(wc -l <"$scratch/$top/$text")
  crlf=$(grep -c $'\r$' "$scratch/$top/$text" || true)
  [ "$lines" -gt 0 ] && [ "$lines" = "$crlf" ] || fail "$text: $crlf of $lines lines end in CR LF"
done
grep -q "KORVANTIS $version for Windows" "$scratch/$top/README.txt" || fail "README.txt names no version"
cmp -s "$KORVANTIS_SOURCE_DIR/samples/STAR.ICO" "$scratch/$top/samples/STAR.ICO" ||
  fail "samples/STAR.ICO changed on the way"

# No link time in the programs' headers: the same commit links the same bytes.
objdump=x86_64-w64-mingw32-objdump
if command -v "$objdump" >/dev/null; then
  for program in "$scratch/$top"/*.exe; do
    [ -f "$program" ] || continue
    stamp=$("$objdump" -p "$program" | sed -n 's/^Time\/Date[[:space:]]*//p')
    [ "$stamp" = "Thu Jan  1 00:00:00 1970" ] || fail "${program##*/} carries its link time: $stamp"
  done
fi

# The converter in the zip runs under wine on its own, with nothing beside it.
if [ -f "$scratch/$top/korvantis-convert.exe" ]; then
  out=$(cd "$scratch/$top" && "$KORVANTIS_WINE" korvantis-convert.exe --version 2>&1) ||
    fail "korvantis-convert.exe --version from the zip: $out"
  grep -qF "$version" <<<"$out" || fail "korvantis-convert.exe --version said: $out"
fi

# Packed twice from the same files, at different clock times: the same bytes.
pack() {
  cmake -DSOURCE_DIR="$KORVANTIS_SOURCE_DIR" -DSTAGE="$scratch/$1/$top" -DZIP="$scratch/$1.zip" \
    -DVERSION="$version" "-DMTIME=2026-01-02 00:00:00 UTC" \
    -DPROGRAMS="$KORVANTIS_SOURCE_DIR/LICENSE" -P "$KORVANTIS_SOURCE_DIR/cmake/windows_zip.cmake"
}
pack first
sleep 1
TZ=Pacific/Auckland pack second
cmp -s "$scratch/first.zip" "$scratch/second.zip" || fail "two packings differ"
echo "zip_test: ok ($(wc -l <"$scratch/entries") entries)"
