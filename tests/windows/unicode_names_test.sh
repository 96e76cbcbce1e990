#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Names beyond DOS under wine: a start folder holding only café.ico and 日本.ico. The file list
# shows them by their short aliases, CAF~1.ICO and ~1.ICO; each loads, and is saved under the
# alias's name (x_CAF~1.bmp, x_~1.64P) beside the untouched originals. The same clicks are
# walked first by the Linux program in the same X server: korvantis.exe must show the same
# list and icons, pixel for pixel where every run draws alike, and leave the same folder, names
# and bytes.
# shellcheck source-path=SCRIPTDIR source=wine_window.sh
source "$(dirname "$0")/wine_window.sh"

test_started=$(e2e_now_ms)
rm -rf "$(dirname "$(e2e_artifact x)")"

prepare() { # DIR
  mkdir -p "$1"
  cp "$KORVANTIS_SOURCE_DIR/samples/FLOWER.ICO" "$1/café.ico"
  cp "$KORVANTIS_SOURCE_DIR/samples/CAT.ICO" "$1/日本.ico"
}

# Picks the icon in list row ROW and loads it. ~1.ICO is the last row, at LAST, drawn last: the
# top of its "1" is looked for. X is a pixel of the top of the name's first letter or digit in
# the chooser's name strip, once the name is taken.
load() { # ROW LAST X WHAT
  click 120 145
  expect 143 300 "$red" 30 "$4: the file chooser did not open"
  expect 171 $((153 + 13 * ($2 - 1))) "$light_magenta" 10 "$4: ~1.ICO is not in row $2"
  # The arrow is shown once the list is drawn, where the chooser put it: (200, 240).
  expect 201 242 "$white" 10 "$4: the chooser shows no arrow"
  e2e_picture "$(e2e_artifact "${run}_chooser_$1.png")"
  click 200 $((155 + 13 * ($1 - 1)))
  expect "$3" 128 "$grey" 10 "$4: the name was not taken"
  click 280 267
  expect_long 120 135 "$bright_blue" 60 "$4: LOAD was not raised again after the load"
  expect 281 269 "$white" 10 "$4: the panel shows no arrow after the load"
  e2e_picture "$(e2e_artifact "${run}_loaded_$1.png")"
}

# Saves the loaded icon with the save dialog's button at X.
save() { # X WHAT
  click 120 249
  expect 315 295 "$light_magenta" 30 "$2: the save dialog did not open"
  click "$1" 305
  expect_long 325 340 "$red" 60 "$2: the writer's bar did not fill"
  expect "$1" 295 "$light_magenta" 10 "$2: the button was not raised again"
  click 265 305
  expect 120 239 "$bright_blue" 30 "$2: SAVE was not raised again after the dialog"
}

walk() { # RUN DIR [ARG...]
  run=$1
  local dir=$2 code
  shift 2
  road_started=$(e2e_now_ms)
  e2e_start "$dir" "$@"
  e2e_wait_window 30
  expect 60 200 "$grey" 90 "$run: the desk panel never appeared"
  e2e_click 200 200 3 700
  expect 201 202 "$white" 30 "$run: the attract prompt did not end"
  click 365 73
  expect 84 286 "$light_green" 10 "$run: the lamp did not light after ON"
  load 3 4 162 "$run: CAF~1.ICO"
  save 215 "$run: x_CAF~1.bmp"
  # The list now holds X_CAF~1.BMP too, in row 4.
  load 5 5 171 "$run: ~1.ICO"
  save 315 "$run: x_~1.64P"
  mark "$run: both saved"
  e2e_close_window
  code=$(e2e_wait_exit 15) || e2e_fail "$run: the program did not end when its window was closed"
  [ "$code" = 0 ] || e2e_fail "$run: exit code $code (stderr: $(e2e_stderr))"
}

e2e_start_x
prepare "$E2E_TMP/linux"
KORVANTIS_BIN=$linux_bin
walk linux "$E2E_TMP/linux"
prepare "$E2E_TMP/wine"
KORVANTIS_BIN=$KORVANTIS_WINE
walk wine "$E2E_TMP/wine" -- "$exe"

for dir in linux wine; do
  listing=$(find "$E2E_TMP/$dir" -mindepth 1 -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')
  [ "$listing" = "café.ico x_CAF~1.bmp x_~1.64P 日本.ico " ] ||
    e2e_fail "$dir: the start folder holds $listing"
  cmp "$KORVANTIS_SOURCE_DIR/samples/FLOWER.ICO" "$E2E_TMP/$dir/café.ico"
  cmp "$KORVANTIS_SOURCE_DIR/samples/CAT.ICO" "$E2E_TMP/$dir/日本.ico"
done
for file in x_CAF~1.bmp:2166 x_~1.64P:2054; do
  [ "$(stat -c %s "$E2E_TMP/linux/${file%:*}")" = "${file#*:}" ] ||
    e2e_fail "the Linux program's ${file%:*} is not ${file#*:} bytes"
  cmp "$E2E_TMP/linux/${file%:*}" "$E2E_TMP/wine/${file%:*}" ||
    e2e_fail "${file%:*} differs between Linux and wine"
done

# What every run draws alike: the desk panel, its foot and the attract prompt's erased disc
# (this folder has no logo: the sky is there), and the open chooser. The arrow is left out where
# the same clicks left it: each picture is taken once it is shown, yet one in a dozen or so runs
# under load still caught one program without it.
panel="50,50,400,300 60,301,390,310 280,380,320,420"
shots=$(dirname "$(e2e_artifact x)")
chooser=140,80,300,400
for shot in chooser_3.png:$chooser:200,240 loaded_3.png::280,267 chooser_5.png:$chooser:200,240 \
  loaded_5.png::280,267; do
  IFS=: read -r name rectangle arrow <<<"$shot"
  # shellcheck disable=SC2086  # the rectangles
  differ=$(e2e_compare_pictures "$shots/linux_$name" "$shots/wine_$name" "$shots/diff_$name" \
    $panel $rectangle -- "$arrow")
  [ "$differ" = 0 ] || e2e_fail "$name: $differ pixels differ between Linux and wine"
done
echo "unicode_names under wine: ok in $(($(e2e_now_ms) - test_started)) ms"
