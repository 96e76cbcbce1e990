#!/bin/bash
# SPDX-License-Identifier: MIT
# The Free Pascal example, compiled with Debian's fpc and run on x_FLOWER.64P in a real X
# window: the window holds the flower's 64 x 64 picture at its top left, pixel for pixel the
# converter's bitmap of it in ptcgraph's colours, and black elsewhere; a key ends it with 0. A
# file that is no 64 x 64 image block is refused before a window opens.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

command -v fpc >/dev/null || e2e_fail "fpc is missing (scripts/bootstrap installs fp-compiler)"
convert_bin=$KORVANTIS_BUILD_DIR/korvantis-convert
[ -x "$convert_bin" ] || e2e_fail "no converter at $convert_bin"

work=$E2E_TMP/work
mkdir -p "$work"
fpc -Sew -vw -FE"$work" -FU"$work" "$KORVANTIS_SOURCE_DIR/examples/show64p.pas" \
  >"$work/fpc.log" 2>&1 || e2e_fail "the example does not compile: $(cat "$work/fpc.log")"
(cd "$work" && "$convert_bin" -q "$KORVANTIS_SOURCE_DIR/samples/FLOWER.ICO")
[ "$(stat -c %s "$work/x_FLOWER.64P")" = 2054 ] || e2e_fail "no x_FLOWER.64P"

# What the window must show: the bitmap's pixels, each colour as ptcgraph's default palette
# gives it (the VGA DAC's 6-bit values times four: 0xA8, 0x54, 0xFC), on black.
expected=$work/expected.png
ptc_colours=(
  000000 000000 0000AA 0000A8 00AA00 00A800 00AAAA 00A8A8
  AA0000 A80000 AA00AA A800A8 AA5500 A85400 AAAAAA A8A8A8
  555555 545454 0000FF 5454FC 00FF00 54FC54 00FFFF 54FCFC
  FF0000 FC5454 FF00FF FC54FC FFFF00 FCFC54 FFFFFF FCFCFC
)
recolour=()
for ((i = 0; i < ${#ptc_colours[@]}; i += 2)); do
  recolour+=(-fill "#${ptc_colours[i + 1]}" -opaque "#${ptc_colours[i]}")
done
convert "$work/x_FLOWER.bmp" -type TrueColor "${recolour[@]}" -background black \
  -extent 640x480 "PNG24:$expected"
cp "$expected" "$(e2e_artifact show64p_expected.png)"

e2e_start_x
# Refused whole, with the reason, before any window opens. (ptcgraph's units want a display
# before the program's first line runs, so this too runs on the private server.)
head -c 1000 "$work/x_FLOWER.64P" >"$work/short.64P"
status=0
said=$(cd "$work" && ./show64p short.64P 2>&1) || status=$?
[ "$status" = 1 ] || e2e_fail "a short file gave status $status: $said"
[ "$said" = "show64p: short.64P: not 2054 bytes long" ] || e2e_fail "a short file said: $said"
status=0
head -c 2054 "$work/x_FLOWER.bmp" >"$work/bitmap.64P"
said=$(cd "$work" && ./show64p bitmap.64P 2>&1) || status=$?
[ "$status" = 1 ] || e2e_fail "a bitmap gave status $status: $said"
[ "$said" = "show64p: bitmap.64P: not a 64 x 64 image block" ] || e2e_fail "a bitmap said: $said"

# shellcheck disable=SC2034  # the program e2e_start runs
KORVANTIS_BIN=$work/show64p
e2e_start "$work" -- x_FLOWER.64P
deadline=$(($(e2e_now_ms) + 20000))
E2E_WIN=
until [ -n "$E2E_WIN" ]; do
  [ ! -s "$E2E_TMP/status" ] || e2e_fail "the example ended ($(cat "$E2E_TMP/status")): $(e2e_stderr)"
  [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "no window named x_FLOWER.64P within 20 s"
  E2E_WIN=$(xdotool search --onlyvisible --name '^x_FLOWER\.64P$' 2>/dev/null | head -n1 || true)
  [ -n "$E2E_WIN" ] || sleep 0.05
done
e2e_geometry
[ "${E2E_WIN_W}x${E2E_WIN_H}" = 640x480 ] || e2e_fail "a window of ${E2E_WIN_W}x${E2E_WIN_H}"

# The picture is drawn right after the window opens; wait for its last pixel row to be there.
shot=$(e2e_artifact show64p_flower.png)
differing=
for _ in $(seq 1 50); do
  e2e_screenshot "$shot"
  differing=$(compare -metric AE "$expected" "$shot" null: 2>&1 || true)
  [ "$differing" = 0 ] && break
  sleep 0.1
done
[ "$differing" = 0 ] ||
  e2e_fail "$differing pixels differ from the bitmap's picture (screenshot $shot, expected" \
    "$(e2e_artifact show64p_expected.png))"

xdotool key --window "$E2E_WIN" space 2>/dev/null
status=$(e2e_wait_exit 10) || e2e_fail "a key did not end the example"
[ "$status" = 0 ] || e2e_fail "the example ended with $status: $(e2e_stderr)"
echo "PASS: the Free Pascal example shows x_FLOWER.64P pixel for pixel"
