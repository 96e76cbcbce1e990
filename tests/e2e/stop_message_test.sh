#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A stop says why where the user looks. Started by an unprivileged user on an icon in a folder
# that user cannot write (as the package's samples are), the program is asked to save: the run
# ends on run-time error 5, its window closes, and a message box shows the console's line with
# the cause in plain words. Standard error keeps its one line, the exit status is 5 once the
# box is closed, and the older file in the folder is whole.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

# A copy beside the test's files, which the other user can reach wherever the build lies.
chmod o+x "$E2E_TMP"
program="$E2E_TMP/korvantis"
cp "$KORVANTIS_BIN" "$program"
KORVANTIS_BIN=$program
# The user the program runs as: root becomes nobody, anyone else is bound by permissions anyway.
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || e2e_fail "setpriv is missing (util-linux)"
  KORVANTIS_BIN="$E2E_TMP/as_nobody"
  cat >"$KORVANTIS_BIN" <<EOF
#!/bin/sh
exec setpriv --reuid=65534 --regid=65534 --clear-groups "$program" "\$@"
EOF
  chmod 755 "$KORVANTIS_BIN"
fi

# A folder of the test's own, readable by all, writable by its owner only.
samples="$E2E_TMP/samples"
mkdir -p "$samples"
cp "$KORVANTIS_SOURCE_DIR/samples/CAT.ICO" "$samples/"
printf 'an older x_CAT.bmp\n' >"$samples/x_CAT.bmp"
cp "$samples/x_CAT.bmp" "$E2E_TMP/older"
chmod 755 "$samples"
chmod 644 "$samples/CAT.ICO" "$samples/x_CAT.bmp"

e2e_start_x
cp "$XAUTHORITY" "$E2E_TMP/everyone.auth"
chmod 644 "$E2E_TMP/everyone.auth"

white=FFFFFF grey=AAAAAA blue=0000AA light_magenta=FF55FF
expect() { # X Y RGB TIMEOUT_S WHAT
  e2e_wait_pixel "$1" "$2" "$3" "$4" || e2e_fail "$5"
}
click() { e2e_click "$1" "$2" 1 150; }

e2e_start "$samples" XAUTHORITY="$E2E_TMP/everyone.auth" KORVANTIS_STOP_BOX=1 -- "$samples/CAT.ICO"
e2e_wait_window 30
expect 60 200 "$grey" 90 "the desk panel never appeared"
e2e_click 200 200 3 300
expect 201 202 "$white" 30 "the attract prompt did not end"
click 365 73
expect 370 200 "$blue" 30 "the screen did not turn blue after ON"
expect 365 65 "$white" 60 "ON was not raised again after the icon was shown"
click 120 249
expect 315 295 "$light_magenta" 30 "the save dialog did not open"
click 215 305

# The window goes, then the box comes.
deadline=$(($(e2e_now_ms) + 30000))
box=
while [ -z "$box" ]; do
  [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "no message box within 30 s (stderr: $(e2e_stderr))"
  [ ! -s "$E2E_TMP/status" ] || e2e_fail "the program ended ($(cat "$E2E_TMP/status")) with no box (stderr: $(e2e_stderr))"
  box=$(xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "KORVANTIS stopped": .*/\1/p' | head -n1)
  [ -n "$box" ] || sleep 0.1
done
if xdotool search --onlyvisible --name '^KORVANTIS$' >/dev/null 2>&1; then
  e2e_fail "the window is still open beside the message box"
fi
xwininfo -id "$box" | grep -q 'Map State: IsViewable' || e2e_fail "the message box is not shown"
sleep 0.5
shot=$(e2e_artifact message_box.png)
import -window "$box" "$shot" || e2e_fail "cannot take a picture of the box"
echo "message box: $(xwininfo -id "$box" | sed -n 's/^ *Width: //p')x$(xwininfo -id "$box" | sed -n 's/^ *Height: //p') ($shot)"
line="Runtime error 5 at Rewrite $samples/x_CAT.bmp"
[ "$(e2e_stderr)" = "$line" ] || e2e_fail "stderr is '$(e2e_stderr)', not '$line'"
[ ! -s "$E2E_TMP/status" ] || e2e_fail "the program ended before its box was answered"

# The box answers a close as a window manager asks for it.
E2E_WIN=$box
e2e_close_window
code=$(e2e_wait_exit 15) || e2e_fail "the program did not end when its box was closed"
[ "$code" = 5 ] || e2e_fail "exit $code, not 5"
cmp -s "$samples/x_CAT.bmp" "$E2E_TMP/older" || e2e_fail "the older x_CAT.bmp was changed"
[ "$(find "$samples" -mindepth 1 | wc -l)" = 2 ] || e2e_fail "the folder holds more: $(ls -A "$samples")"
echo "stop_message_test: ok"
