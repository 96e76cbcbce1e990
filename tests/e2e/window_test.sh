#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program in a real window: 640 x 480 shown at twice its size on a 1920 x 1080
# desktop, centred, showing what the graphics unit drew; once through each drawing path the
# window host has, the window's surface and the accelerated renderer.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_start_x
run_dir="$E2E_TMP/run"
mkdir -p "$run_dir"

check_window() { # PATH
  local path=$1
  E2E_NAME="window_test/$path"
  e2e_start "$run_dir" KORVANTIS_RENDER="$path" KORVANTIS_RENDER_REPORT=1
  e2e_wait_window 30
  local reported
  reported=$(sed -n 's/^korvantis: drawing path: \([a-z]*\).*/\1/p' "$E2E_TMP/stderr")
  [ "$reported" = "$path" ] || e2e_fail "drawing path '$reported', not the $path path asked for"

  ((E2E_WIN_W == 1280 && E2E_WIN_H == 960)) ||
    e2e_fail "window is ${E2E_WIN_W} x ${E2E_WIN_H}, not 1280 x 960"
  [ "$E2E_SCALE" -eq 2 ] || e2e_fail "scale $E2E_SCALE, not 2"
  # Centred on the desktop.
  ((E2E_WIN_X == 320 && E2E_WIN_Y == 60)) ||
    e2e_fail "window at $E2E_WIN_X, $E2E_WIN_Y, not centred at 320, 60"

  # The desk panel of the main screen is light grey; it may take a while to be drawn.
  e2e_wait_pixel 60 200 AAAAAA 30 || e2e_fail "the desk panel never appeared"
  e2e_screenshot "$(e2e_artifact main_screen.png)"

  # Both halves of a scaled pixel show the same colour: no smoothing between pixels.
  read -r rx ry < <(e2e_root_xy 60 200)
  for dx in -1 0; do
    for dy in -1 0; do
      got=$(import -window root -depth 8 -crop "1x1+$((rx + dx))+$((ry + dy))" txt:- |
        grep -o '#[0-9A-F]\{6\}' | head -n1)
      [ "$got" = "#AAAAAA" ] || e2e_fail "output pixel $((rx + dx)),$((ry + dy)) is $got"
    done
  done

  # The pointer: the right button ends the attract prompt, after which the console moves the
  # pointer to (200, 200) and shows its arrow there, drawn by the program over the screen. The
  # console keeps the pointer within x 50..400, y 50..300.
  e2e_click 500 450 3 800
  arrow_at() { # X Y: two white pixels of the arrow's body below and right of its tip
    e2e_wait_pixel $(($1 + 1)) $(($2 + 2)) FFFFFF "${3:-10}" &&
      e2e_wait_pixel $(($1 + 3)) $(($2 + 6)) FFFFFF 2
}
arrow_at 200 200 || e2e_fail "no arrow at (200, 200) after the prompt"
read -r want_x want_y < <(e2e_root_xy 200 200)
eval "$(xdotool getmouselocation --shell)"
((X == want_x && Y == want_y)) ||
  e2e_fail "desktop pointer at $X, $Y, not on program pixel (200, 200) at $want_x, $want_y"
e2e_move 330 250
arrow_at 330 250 || e2e_fail "the arrow did not follow the pointer to (330, 250)"
[ "$(e2e_pixel 201 202)" != FFFFFF ] || e2e_fail "the arrow left a trace at (200, 200)"
e2e_screenshot "$(e2e_artifact pointer.png)"

# Resized, the picture keeps whole-number scaling, centred between black bars, and the
# pointer still lands on the program pixel under it.
resize() { # W H: resizes the window and waits until it has that size
  xdotool windowsize "$E2E_WIN" "$1" "$2"
  local tries=0
  e2e_geometry
  until [ "$E2E_WIN_W" -eq "$1" ] && [ "$E2E_WIN_H" -eq "$2" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 50 ] || e2e_fail "the window did not become $1 x $2"
    sleep 0.1
    e2e_geometry
  done
}
resize 1500 1000
e2e_wait_pixel 60 200 AAAAAA 5 || e2e_fail "the panel is not where scale 2 puts it at 1500 x 1000"
((E2E_SCALE == 2 && E2E_ORIGIN_X == E2E_WIN_X + 110)) ||
  e2e_fail "scale $E2E_SCALE with the picture at $E2E_ORIGIN_X in a 1500 wide window"
bar=$(import -window root -depth 8 -crop "1x1+$((E2E_WIN_X + 50))+$((E2E_WIN_Y + 500))" txt:- |
  grep -o '#[0-9A-F]\{6\}' | head -n1)
[ "$bar" = "#000000" ] || e2e_fail "the side bar is $bar, not black"
e2e_screenshot "$(e2e_artifact resized_1500x1000.png)"
resize 1000 760
e2e_wait_pixel 60 200 AAAAAA 5 || e2e_fail "the panel is not where scale 1 puts it at 1000 x 760"
[ "$E2E_SCALE" -eq 1 ] || e2e_fail "scale $E2E_SCALE in a 1000 x 760 window"
e2e_move 120 260
arrow_at 120 260 || e2e_fail "the pointer does not map through scale 1"
e2e_screenshot "$(e2e_artifact resized_1000x760.png)"

e2e_signal TERM
code=$(e2e_wait_exit 5)
[ "$code" = 143 ] || e2e_fail "exit code $code after SIGTERM"
echo "window_test: $path path ok"
}

check_window surface
check_window accelerated
echo "window_test: ok"
