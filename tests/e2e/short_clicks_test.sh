#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Clicks of 20 ms in the real window each act, once. The attract prompt reads the buttons only
# once per 300 ms step, so a short right click mostly falls between two reads: ten launches,
# each ended by one such click at another moment of the step. Then ten 20 ms clicks on R, each
# turning the icon exactly one quarter turn, as the preview shows once the turn is over.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

icons="$E2E_TMP/icons"
mkdir -p "$icons"
cp "$KORVANTIS_SOURCE_DIR/samples/CAT.ICO" "$icons/"

white=FFFFFF grey=AAAAAA blue=0000AA bright_blue=0000FF black=000000

expect() { # X Y RGB TIMEOUT_S WHAT
  e2e_wait_pixel "$1" "$2" "$3" "$4" || e2e_fail "$5"
}
# A click held 20 ms where the pointer is.
short_click() { # BUTTON
  xdotool mousedown "$1" sleep 0.02 mouseup "$1"
}

e2e_start_x

for k in 0 1 2 3 4 5 6 7 8 9; do
  e2e_start "$icons"
  e2e_wait_window 30
  expect 60 200 "$grey" 90 "launch $k: the desk panel never appeared"
  e2e_move 200 200
  # The prompt's banner swings from the start; each click comes at another moment of its step.
  sleep "$(awk -v k="$k" 'BEGIN { printf "%.3f", 0.5 + 0.031 * k }')"
  short_click 3
  expect 201 202 "$white" 10 "launch $k: the 20 ms right click did not end the attract prompt"
  e2e_close_window
  code=$(e2e_wait_exit 15) || e2e_fail "launch $k: the program did not end"
  [ "$code" = 0 ] || e2e_fail "launch $k: exit $code"
done
echo "attract prompt: ten 20 ms right clicks, ten ends"

# The preview, (182, 148)-(213, 179), as a PNG of 32 x 32 program pixels.
preview() { # FILE
  e2e_geometry
  import -window root -crop "$((32 * E2E_SCALE))x$((32 * E2E_SCALE))+$((E2E_ORIGIN_X + 182 * E2E_SCALE))+$((E2E_ORIGIN_Y + 148 * E2E_SCALE))" \
    png:- | convert png:- +repage -sample 32x32 "png:$1"
}
same_picture() { # A B
  [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}

e2e_start "$icons" -- "$icons/CAT.ICO"
e2e_wait_window 30
expect 60 200 "$grey" 90 "the desk panel never appeared"
e2e_click 200 200 3 300
expect 201 202 "$white" 30 "the attract prompt did not end"
e2e_click 365 73 1 150
expect 370 200 "$blue" 30 "the screen did not turn blue after ON"
expect 365 65 "$white" 60 "ON was not raised again after the icon was shown"
expect 194 163 55FF55 10 "the cat's eye is not in the preview"
preview "$E2E_TMP/turn0.png"
e2e_move 106 171
for k in 1 2 3 4 5 6 7 8 9 10; do
  short_click 1
  # R is drawn pressed for 500 ms, then the turn, then raised.
  expect 95 161 "$bright_blue" 10 "click $k on R was not taken"
  expect 95 161 "$black" 30 "R was not raised again after click $k"
  sleep 1.5
  preview "$E2E_TMP/turn$k.png"
  convert "$E2E_TMP/turn$((k - 1)).png" -rotate 90 "$E2E_TMP/expected.png"
  if ! same_picture "$E2E_TMP/turn$k.png" "$E2E_TMP/expected.png"; then
    cp "$E2E_TMP/turn$k.png" "$(e2e_artifact "turn$k.png")"
    e2e_fail "click $k on R did not turn the icon exactly one quarter turn"
  fi
done
same_picture "$E2E_TMP/turn0.png" "$E2E_TMP/turn8.png" || e2e_fail "eight turns are not a whole one"
e2e_close_window
e2e_wait_exit 15 >/dev/null || e2e_fail "the program did not end"
echo "R: ten 20 ms clicks, ten quarter turns"
echo "short_clicks_test: ok"
