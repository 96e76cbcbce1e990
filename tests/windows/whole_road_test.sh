#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole road of the Windows program, korvantis.exe under wine in a private X server with no
# window manager, clicked like a user (tests/e2e/road.sh), against the same road walked by the
# Linux build on the headless machine: the two saved files byte for byte, and the start screen,
# the loaded icon and the gallery pixel for pixel wherever the program draws the same thing in
# every run (the night sky's stars are random, and its arrow is left out where the headless
# pictures have none).
# shellcheck source-path=SCRIPTDIR source=wine_window.sh
source "$(dirname "$0")/wine_window.sh"

test_started=$(e2e_now_ms)
headless_dir="$E2E_TMP/headless/RUN"
road_headless "$headless_dir"

run_dir="$E2E_TMP/RUN"
road_prepare "$run_dir"
run_before=$(road_manifest "$run_dir")
road_window "$run_dir" -- "$exe"

road_check_outputs "$run_dir" "$run_before" "wine"
for file in x_KAT.bmp x_KAT.64P; do
  cmp "$headless_dir/$file" "$run_dir/$file" ||
    e2e_fail "$file differs between the Linux build's headless road and the road under wine"
done

# What every run draws alike: the desk panel and its foot, the logo, the attract prompt's
# erased disc, and the gallery's dialog.
panel="50,50,400,300 60,301,390,310 370,330,569,393 280,380,320,420"
gallery="100,150,500,420"
shots=$(dirname "$(e2e_artifact x)")
# PICTURE HEADLESS_PICTURE RECTS [ARROW...]
same_screen() {
  local differ
  # shellcheck disable=SC2086  # the rectangles
  differ=$(e2e_compare_pictures "$shots/$1" "$ROAD_SHOTS/$2" "$shots/diff_${1%.png}.png" $3 -- \
    "${@:4}")
  [ "$differ" = 0 ] ||
    e2e_fail "$1: $differ pixels differ from the Linux build's $2 (see diff_$1)"
}
# The arrow is where the prompt put it in both.
same_screen start_screen.png 01_prompt.png "$panel"
same_screen loaded.png 07_menu.png "$panel" 280,267
# The gallery confines the pointer to its paging buttons, (380, 180) and beyond.
same_screen gallery_page1.png 17_show.png "$panel $gallery" 380,180

echo "first frame under wine after $ROAD_FIRST_FRAME_MS ms, the banner at $ROAD_BANNER_AT"
echo "whole_road under wine: ok in $(($(e2e_now_ms) - test_started)) ms"
