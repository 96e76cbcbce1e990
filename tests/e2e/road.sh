# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The whole road through the program as the window tests walk it, sourced after lib.sh: the
# attract prompt, "ON", an icon picked in the subfolder ICONS, turned and mirrored, saved as a
# bitmap and as an image block, both information pages, both gallery pages, "OFF", "EXIT" and
# the farewell.
#
#   road_prepare DIR              the start folder: the logo, and ICONS with 41 icons
#   road_manifest DIR             every entry below DIR with its type, and every file's contents
#   road_check_outputs DIR MANIFEST_BEFORE WHAT
#                                 DIR is as before but for x_KAT.bmp and x_KAT.64P
#   road_headless DIR             the road on the headless machine (the whole_road tool) in DIR,
#                                 its screens in the artifacts' headless/ (ROAD_SHOTS)
#   road_window DIR [ARG...]      the program started in DIR (e2e_start DIR ARG...) in a private
#                                 X server and clicked along the road to its end, exit code 0;
#                                 ROAD_FIRST_FRAME_MS is how long its first frame took, and
#                                 ROAD_BANNER_AT where the banner was then
#   road_banner_at PICTURE        "(X, Y)", the point of its path where the attract prompt's
#                                 banner lies in the picture, or nothing
#
# road_window keeps pictures of the screens (e2e_picture) where the headless road keeps its
# own: start_screen.png (01_prompt.png), loaded.png (07_menu.png), gallery_page1.png
# (17_show.png). With ROAD_CWD_CHECK=0 it does not look where the program's current folder is
# (wine keeps the Unix one whatever the program sets).

: "${ROAD_CWD_CHECK:=1}"

# The start folder: the logo, and ICONS holding the 40 samples and the lower-case kat.ico.
road_prepare() {
  mkdir -p "$1/ICONS"
  cp "$KORVANTIS_SOURCE_DIR/samples/korvanti.99p" "$1/"
  cp "$KORVANTIS_SOURCE_DIR"/samples/*.ICO "$KORVANTIS_SOURCE_DIR/samples/meer/kat.ico" "$1/ICONS/"
  local count
  count=$(find "$1/ICONS" -type f | wc -l)
  [ "$count" -eq 41 ] || e2e_fail "ICONS holds $count icons, not 41"
}

# Every entry below a folder with its type, and every file's contents.
road_manifest() {
  (cd "$1" && find . -mindepth 1 -printf '%y %p\n' | LC_ALL=C sort &&
    find . -type f -exec sha256sum {} + | LC_ALL=C sort -k2)
}

# The folder afterwards is the folder before plus exactly the two outputs, of their sizes.
road_check_outputs() { # DIR MANIFEST_BEFORE WHAT
  local size
  for file in x_KAT.bmp:2166 x_KAT.64P:2054; do
    [ -f "$1/${file%:*}" ] || e2e_fail "$3: no ${file%:*} in the start folder"
    size=$(stat -c %s "$1/${file%:*}")
    [ "$size" -eq "${file#*:}" ] || e2e_fail "$3: ${file%:*} is $size bytes, not ${file#*:}"
  done
  local after
  after=$(road_manifest "$1" | grep -v -e ' ./x_KAT\.bmp$' -e ' ./x_KAT\.64P$')
  [ "$after" = "$2" ] ||
    e2e_fail "$3: the folders changed beyond the two outputs:" \
      "$(diff <(echo "$2") <(echo "$after") || true)"
  [ "$(road_manifest "$1" | grep -c '^f ')" -eq "$(($(echo "$2" | grep -c '^f ') + 2))" ] ||
    e2e_fail "$3: more than two new files"
}

road_headless() { # DIR
  local road_tool="$KORVANTIS_BUILD_DIR/whole_road" before artifacts started
  [ -x "$road_tool" ] || e2e_fail "no headless road tool at $road_tool"
  road_prepare "$1"
  before=$(road_manifest "$1")
  artifacts=$(dirname "$(e2e_artifact x)")
  rm -rf "$artifacts"
  ROAD_SHOTS="$artifacts/headless"
  started=$(e2e_now_ms)
  "$road_tool" "$1" "$ROAD_SHOTS" >"$E2E_TMP/headless.log" 2>&1 ||
    e2e_fail "the headless road ended with code $?: $(tail -n 5 "$E2E_TMP/headless.log")"
  echo "headless road: $(($(e2e_now_ms) - started)) ms wall," \
    "$(tail -n 1 "$E2E_TMP/headless.log")"
  road_check_outputs "$1" "$before" "headless"
}

# The banner's colours 1 and 9 all lie in its 306 x 11 rectangle at one point of the path,
# below the panel (the logo's own blue aside). Between two steps the banner is off for a moment.
road_banner_at() { # PICTURE
  local count x1 y1 x2 y2 i px py
  read -r count x1 y1 x2 y2 < <(convert "$1" -crop 640x80+0+355 +repage txt:- |
    awk -F'[,:]' '/#0000FF|#0000AA/ {
      x = $1; y = $2 + 355
      if (x >= 370 && x <= 569 && y <= 393) next
      n++
      if (n == 1 || x < x1) x1 = x
      if (n == 1 || y < y1) y1 = y
      if (x > x2) x2 = x
      if (y > y2) y2 = y
    } END { print n + 0, x1 + 0, y1 + 0, x2 + 0, y2 + 0 }')
  # Over the logo or the hidden disc, where it shows other colours, part of it is not counted.
  [ "$count" -ge 500 ] || return 0
  local path_y=(400 405 410 415 420 415 410 405 400 395 390 385 380 375 370 365 370 375 380 385
    390 395 400 405 410)
  for i in "${!path_y[@]}"; do
    px=$((100 + 5 * i)) py=${path_y[$i]}
    if [ "$x1" -ge "$px" ] && [ "$x2" -le $((px + 305)) ] && [ "$y1" -ge "$py" ] &&
      [ "$y2" -le $((py + 10)) ]; then
      echo "($px, $py)"
      return 0
    fi
  done
}

# Colours as the window shows them: the palette of the run, colour 9 pure blue.
# shellcheck disable=SC2034  # for the scripts that source this
blue=0000AA green=00AA00 cyan=00AAAA red=AA0000 grey=AAAAAA dark=555555
bright_blue=0000FF light_green=55FF55 light_magenta=FF55FF yellow=FFFF55 white=FFFFFF
black=000000

# Notes how long the window road took up to here.
mark() { echo "  $(($(e2e_now_ms) - road_started)) ms: $1"; }

# Timeouts are about three times what each step takes in a sanitizer build, where every
# present of the window costs the program time.
expect() { # X Y RGB TIMEOUT_S WHAT
  e2e_wait_pixel "$1" "$2" "$3" "$4" || e2e_fail "$5"
}
# The same for the long steps, looking only every half second: each look grabs the screen,
# which costs the program time.
expect_long() { # X Y RGB TIMEOUT_S WHAT
  local deadline=$(($(e2e_now_ms) + $4 * 1000))
  until [ "$(e2e_pixel "$1" "$2")" = "$3" ]; do
    [ "$(e2e_now_ms)" -lt "$deadline" ] || expect "$1" "$2" "$3" 1 "$5"
    sleep 0.5
  done
}

# A left click, let go well before the 500 ms that every button waits before it acts, so no
# button acts twice.
click() { e2e_click "$1" "$2" 1 150; }

road_window() { # DIR [ARG...]
  local run_dir=$1 code
  shift
  e2e_start_x
  road_started=$(e2e_now_ms)
  e2e_start "$run_dir" "$@"
  e2e_wait_window 30
  mark "window shown"

  expect 60 200 "$grey" 90 "the desk panel never appeared"
  # shellcheck disable=SC2034  # for the caller
  ROAD_FIRST_FRAME_MS=$(($(e2e_now_ms) - road_started))
  mark "first frame"
  local banner tries=1
  banner=$(e2e_artifact banner.png)
  e2e_picture "$banner"
  until ROAD_BANNER_AT=$(road_banner_at "$banner") && [ -n "$ROAD_BANNER_AT" ]; do
    [ "$tries" -lt 5 ] || e2e_fail "no banner on its path in 5 pictures (banner.png)"
    tries=$((tries + 1))
    sleep 0.1
    e2e_picture "$banner"
  done
  # The attract prompt reads the right button once every ~300 ms.
  e2e_click 200 200 3 700
  # Then the console moves the pointer to (200, 200) and shows its arrow.
  expect 201 202 "$white" 30 "the attract prompt did not end"
  e2e_picture "$(e2e_artifact start_screen.png)"

  click 365 73
  expect 370 200 "$blue" 30 "the screen did not turn blue after ON"
  expect 84 286 "$light_green" 10 "the lamp did not light after ON"
  expect 200 200 "$black" 10 "the display is not black after ON"
  expect 365 65 "$white" 10 "ON was not raised again"
  mark "switched on"

  # The chooser: its body, the name strip and the start folder's list.
  click 120 145
  expect 143 300 "$red" 30 "the file chooser did not open"
  expect 200 126 "$dark" 5 "the chooser's name strip is missing"
  expect 163 180 "$cyan" 10 "row 3 does not show ICONS"
  expect 161 192 "$cyan" 5 "row 4 does not show KORVANTI.99P"
  e2e_screenshot "$(e2e_artifact chooser.png)"
  mark "file chooser open"

  # Into ICONS: row 3 then shows ARROWRT.ICO in the colour of icon names.
  click 200 181
  expect 161 182 "$light_magenta" 30 "ICONS was not entered"
  # Held, the down arrow scrolls one row per pass and stops with the last name in row 18:
  # KAT.ICO in row 6, TREEN.ICO in row 18.
  e2e_move 280 374
  sleep 0.05
  e2e_press 1
  if ! { e2e_wait_pixel 163 220 "$light_magenta" 60 &&
    e2e_wait_pixel 194 376 "$light_magenta" 20; }; then
    e2e_release 1
    e2e_fail "the list did not scroll to its end"
  fi
  e2e_release 1
  click 200 220
  expect 164 129 "$grey" 10 "KAT.ICO was not selected"
  mark "KAT.ICO selected"
  e2e_screenshot "$(e2e_artifact chooser_icons.png)"
  # The chooser moved the program into ICONS.
  if [ "$ROAD_CWD_CHECK" = 1 ] &&
    [ "$(readlink "/proc/$E2E_PID/cwd")" != "$(cd "$run_dir/ICONS" && pwd -P)" ]; then
    e2e_fail "the program is in $(readlink "/proc/$E2E_PID/cwd"), not in ICONS"
  fi

  # Back to the console, which loads the icon: a light green eye in the preview and doubled.
  click 280 267
  expect_long 194 163 "$light_green" 60 "the icon's eye is not in the preview"
  expect 300 212 "$light_green" 30 "the icon's eye is not in the enlarged picture"
  expect 120 135 "$bright_blue" 30 "LOAD was not raised again after the load"
  e2e_picture "$(e2e_artifact loaded.png)"
  mark "icon loaded"

  # A quarter turn clockwise moves the eye's light green from (12, 15) to (16, 12) of the icon;
  # the mirror then moves it to (15, 12) and brings the eye's dark green lower half to (16, 12).
  click 106 171
  expect 198 160 "$light_green" 30 "R did not turn the preview"
  expect 308 206 "$light_green" 30 "R did not turn the enlarged picture"
  expect 106 161 "$bright_blue" 10 "R was not raised again"
  click 134 171
  expect 197 160 "$light_green" 30 "M did not mirror the preview"
  expect 198 160 "$green" 5 "M did not mirror the preview"
  expect 306 206 "$light_green" 30 "M did not mirror the enlarged picture"
  expect 134 161 "$bright_blue" 10 "M was not raised again"
  mark "turned and mirrored"

  # The save dialog; each writer ends with the bar red to its end and its button raised.
  click 120 249
  expect 315 295 "$light_magenta" 30 "the save dialog did not open"
  click 215 305
  expect 198 340 "$red" 30 "the bitmap writer's bar did not start"
  expect_long 325 340 "$red" 60 "the bitmap writer's bar did not fill"
  expect 215 295 "$light_magenta" 10 "BMP was not raised again"
  [ "$(stat -c %s "$run_dir/x_KAT.bmp" 2>/dev/null)" = 2166 ] || e2e_fail "no 2166-byte x_KAT.bmp"
  mark "bitmap written"
  click 315 305
  expect_long 325 340 "$dark" 30 "the image-block writer did not clear the bar"
  expect_long 325 340 "$red" 60 "the image-block writer's bar did not fill"
  expect 315 295 "$light_magenta" 10 "64P was not raised again"
  e2e_screenshot "$(e2e_artifact saved.png)"
  mark "image block written"
  click 265 305
  expect 120 239 "$bright_blue" 30 "SAVE was not raised again after the dialog"
  expect 315 295 "$black" 5 "the save dialog did not restore the screen"
  mark "save dialog closed"

  # Page 1 with its yellow caption, then page 2 with green code and a black text area.
  click 120 197
  expect 285 367 "$yellow" 30 "page 1's caption did not appear"
  expect 222 380 "$black" 5 "the text area is not black"
  e2e_screenshot "$(e2e_artifact info_page1.png)"
  click 455 171
  expect 225 259 "$green" 30 "page 2 did not appear"
  expect 285 367 "$black" 5 "page 1's caption stayed on page 2"
  expect 222 380 "$black" 5 "the text area is not black on page 2"
  expect 455 163 "$light_magenta" 10 "PASCAL was not raised again"
  e2e_screenshot "$(e2e_artifact info_page2.png)"
  click 237 171
  expect 120 187 "$bright_blue" 30 "INFO was not raised again after the pages"
  mark "information pages shown"

  # The gallery: ARROWRT.ICO first on page 1 (in the pure blue of colour 9), MOON.ICO first on
  # page 2, after which the paging button goes blank.
  click 120 223
  expect_long 396 168 "$yellow" 60 "the gallery's first page did not fill"
  expect 140 220 "$bright_blue" 5 "the first thumbnail is not ARROWRT.ICO"
  e2e_picture "$(e2e_artifact gallery_page1.png)"
  mark "gallery page 1"
  click 410 170
  expect_long 135 215 "$yellow" 60 "the second page does not start with MOON.ICO"
  expect 130 210 "$blue" 5 "the second page does not start with MOON.ICO"
  expect 396 168 "$green" 30 "the paging button did not go blank after the last icon"
  e2e_screenshot "$(e2e_artifact gallery_page2.png)"
  mark "gallery page 2"
  click 465 170
  expect 120 213 "$bright_blue" 30 "SHOW was not raised again after the gallery"
  mark "gallery closed"

  # Off, exit, and the farewell's prompt asks for the right button.
  click 310 73
  expect 84 286 "$black" 30 "the lamp did not go dark after OFF"
  expect 310 65 "$white" 10 "OFF was not raised again"
  click 255 73
  expect_long 285 261 "$grey" 90 "the farewell's prompt did not appear"
  e2e_screenshot "$(e2e_artifact farewell.png)"
  mark "farewell"
  e2e_click 255 73 3 300

  code=$(e2e_wait_exit 15) || e2e_fail "the program did not end after the farewell"
  [ "$code" = 0 ] || e2e_fail "exit code $code after the farewell (stderr: $(e2e_stderr))"
  ! grep -q 'Runtime error' "$E2E_TMP/stderr" || e2e_fail "a run-time error: $(e2e_stderr)"
  mark "ended"
}
