#!/usr/bin/env bash
# The real program in a real window: 640 x 480 shown at twice its size on a 1920 x 1080
# desktop, centred, showing what the graphics unit drew.
source "$(dirname "$0")/lib.sh"

e2e_start_x
run_dir="$E2E_TMP/run"
mkdir -p "$run_dir"
e2e_start "$run_dir"
e2e_wait_window 30

[ "$E2E_WIN_W" -eq 1280 ] && [ "$E2E_WIN_H" -eq 960 ] ||
  e2e_fail "window is ${E2E_WIN_W} x ${E2E_WIN_H}, not 1280 x 960"
[ "$E2E_SCALE" -eq 2 ] || e2e_fail "scale $E2E_SCALE, not 2"
# Centred on the desktop.
[ "$E2E_WIN_X" -eq 320 ] && [ "$E2E_WIN_Y" -eq 60 ] ||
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

e2e_signal TERM
code=$(e2e_wait_exit 5)
[ "$code" = 143 ] || e2e_fail "exit code $code after SIGTERM"
echo "window_test: ok"
