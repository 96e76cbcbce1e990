#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Icons from outside the console, in the real window. "korvantis DIR/CAT.ICO" (a file manager's
# "Open with"): after the prompt, the first ON shows CAT exactly as LOAD would show it, and
# BMP saves the bytes LOAD's road saves. An icon dropped on the window (the X drag-and-drop
# messages a file manager sends) while the console is off does nothing; dropped on the
# switched-on console it is loaded the same way, and saved into the start folder, not its own;
# of two dropped at once only the first is loaded.
# The display area is compared pixel for pixel with the one LOAD leaves.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

# Drops files on a window as a file manager does: it owns the drag-and-drop selection,
# announces a text/uri-list, moves over the window, drops, hands the list over when asked and
# waits until the window says it has finished.
cat >"$E2E_TMP/xdnd_drop.c" <<'C'
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>

static Display* display;
static Window source, target;

static Atom atom(const char* name) { return XInternAtom(display, name, False); }

static void send(const char* type, long l1, long l2, long l3, long l4) {
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = target;
  event.xclient.message_type = atom(type);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)source;
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  XSendEvent(display, target, False, NoEventMask, &event);
  XFlush(display);
}

/* The next event within 10 s, or 0. */
static int next_event(XEvent* event) {
  for (int waited = 0; waited < 100; ++waited) {
    if (XPending(display)) {
      XNextEvent(display, event);
      return 1;
    }
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(ConnectionNumber(display), &fds);
    struct timeval slice = {0, 100000};
    select(ConnectionNumber(display) + 1, &fds, NULL, NULL, &slice);
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 5) {
    fprintf(stderr, "usage: xdnd_drop WINDOW ROOT_X ROOT_Y URI...\n");
    return 2;
  }
  display = XOpenDisplay(NULL);
  if (display == NULL) return 1;
  target = (Window)strtoul(argv[1], NULL, 0);
  const long x = atol(argv[2]), y = atol(argv[3]);
  source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom uriList = atom("text/uri-list");
  XSetSelectionOwner(display, atom("XdndSelection"), source, CurrentTime);
  send("XdndEnter", 5L << 24, (long)uriList, None, None);
  send("XdndPosition", 0, (x << 16) | y, CurrentTime, (long)atom("XdndActionCopy"));
  XEvent event;
  int dropped = 0;
  while (next_event(&event)) {
    if (event.type == ClientMessage && event.xclient.message_type == atom("XdndStatus")) {
      if (!(event.xclient.data.l[1] & 1)) {
        fprintf(stderr, "xdnd_drop: the window does not accept the drop\n");
        return 1;
      }
      if (!dropped) send("XdndDrop", 0, CurrentTime, 0, 0);
      dropped = 1;
    } else if (event.type == SelectionRequest) {
      XSelectionRequestEvent* request = &event.xselectionrequest;
      char list[8192] = "";
      for (int i = 4; i < argc; ++i) {
        strncat(list, argv[i], sizeof list - strlen(list) - 3);
        strcat(list, "\r\n");
      }
      XChangeProperty(display, request->requestor, request->property, request->target, 8,
                      PropModeReplace, (const unsigned char*)list, (int)strlen(list));
      XEvent reply;
      memset(&reply, 0, sizeof reply);
      reply.xselection.type = SelectionNotify;
      reply.xselection.requestor = request->requestor;
      reply.xselection.selection = request->selection;
      reply.xselection.target = request->target;
      reply.xselection.property = request->property;
      reply.xselection.time = request->time;
      XSendEvent(display, request->requestor, False, NoEventMask, &reply);
      XFlush(display);
    } else if (event.type == ClientMessage &&
               event.xclient.message_type == atom("XdndFinished")) {
      return 0;
    }
  }
  fprintf(stderr, "xdnd_drop: no answer from the window\n");
  return 1;
}
C
cc -O1 -o "$E2E_TMP/xdnd_drop" "$E2E_TMP/xdnd_drop.c" -lX11 || e2e_fail "cannot build xdnd_drop"

convert_bin="$KORVANTIS_BUILD_DIR/korvantis-convert"
[ -x "$convert_bin" ] || e2e_fail "no korvantis-convert at $convert_bin"

icons="$E2E_TMP/icons"
start="$E2E_TMP/start"
drops="$E2E_TMP/drops"
mkdir -p "$icons" "$start" "$drops" "$E2E_TMP/reference"
cp "$KORVANTIS_SOURCE_DIR/samples/CAT.ICO" "$icons/"
cp "$KORVANTIS_SOURCE_DIR/samples/CAT.ICO" "$KORVANTIS_SOURCE_DIR/samples/HOUSE.ICO" "$drops/"
echo "not an icon" >"$drops/notes.txt"
# What BMP writes for CAT.ICO: the converter runs the program's own encoder.
"$convert_bin" --quiet --format bmp --out "$E2E_TMP/reference" "$icons/CAT.ICO"
reference="$E2E_TMP/reference/x_CAT.bmp"
[ "$(stat -c %s "$reference")" = 2166 ] || e2e_fail "the reference bitmap is not 2166 bytes"

white=FFFFFF grey=AAAAAA blue=0000AA bright_blue=0000FF light_magenta=FF55FF

expect() { # X Y RGB TIMEOUT_S WHAT
  e2e_wait_pixel "$1" "$2" "$3" "$4" || e2e_fail "$5"
}
click() { e2e_click "$1" "$2" 1 150; }

# The switched-on console's display, (168, 132)-(353, 257), as raw RGB at one byte a channel.
display_area() {
  e2e_geometry
  import -window root -depth 8 \
    -crop "$((186 * E2E_SCALE))x$((126 * E2E_SCALE))+$((E2E_ORIGIN_X + 168 * E2E_SCALE))+$((E2E_ORIGIN_Y + 132 * E2E_SCALE))" \
    png:- | convert png:- +repage -sample 186x126 -depth 8 "rgb:$1"
}

# Waits until the display area is what FILE holds.
expect_display() { # FILE TIMEOUT_S WHAT
  local deadline=$(($(e2e_now_ms) + $2 * 1000))
  until display_area "$E2E_TMP/now.rgb" && cmp -s "$E2E_TMP/now.rgb" "$1"; do
    if [ "$(e2e_now_ms)" -ge "$deadline" ]; then
      e2e_screenshot "$(e2e_artifact "$(echo "$3" | tr ' ' _).png")" || true
      e2e_fail "$3"
    fi
    sleep 0.5
  done
}

prompt_and_on() {
  expect 60 200 "$grey" 90 "the desk panel never appeared"
  e2e_click 200 200 3 300
  expect 201 202 "$white" 30 "the attract prompt did not end"
  click 365 73
  expect 370 200 "$blue" 30 "the screen did not turn blue after ON"
}

# SAVE, BMP, and the dialog's EXIT, then the window closed.
save_bitmap_and_close() {
  click 120 249
  expect 315 295 "$light_magenta" 30 "the save dialog did not open"
  click 215 305
  expect 198 340 AA0000 30 "the bitmap writer's bar did not start"
  local deadline=$(($(e2e_now_ms) + 60000))
  until [ "$(e2e_pixel 325 340)" = AA0000 ]; do
    [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "the bitmap writer's bar did not fill"
    sleep 0.5
  done
  expect 215 295 "$light_magenta" 10 "BMP was not raised again"
  click 265 305
  expect 120 239 "$bright_blue" 30 "SAVE was not raised again after the dialog"
  e2e_close_window
  local code
  code=$(e2e_wait_exit 15) || e2e_fail "the program did not end when its window was closed"
  [ "$code" = 0 ] || e2e_fail "exit $code (stderr: $(e2e_stderr))"
}

e2e_start_x

# ---- Through LOAD: the display to compare with ------------------------------------------------
e2e_start "$icons"
e2e_wait_window 30
prompt_and_on
click 120 145
expect 143 300 AA0000 30 "the file chooser did not open"
# The rows are drawn after the chooser has moved the pointer.
expect 161 182 "$light_magenta" 30 "row 3 does not show CAT.ICO"
click 200 181 # row 3: CAT.ICO, after "." and ".."
sleep 0.5
click 280 267
# The sweep is over when the display stops changing.
display_area "$E2E_TMP/loaded.rgb"
deadline=$(($(e2e_now_ms) + 60000))
while sleep 1.5 && display_area "$E2E_TMP/now.rgb" && ! cmp -s "$E2E_TMP/now.rgb" "$E2E_TMP/loaded.rgb"; do
  cp "$E2E_TMP/now.rgb" "$E2E_TMP/loaded.rgb"
  [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "the display never settled after LOAD"
done
expect 194 163 55FF55 5 "the cat's eye is not in the preview after LOAD"
e2e_screenshot "$(e2e_artifact loaded_through_load.png)"
e2e_close_window
e2e_wait_exit 15 >/dev/null || e2e_fail "the LOAD run did not end"
echo "through LOAD: CAT shown"

# ---- "Open with": korvantis DIR/CAT.ICO ---------------------------------------------------------
e2e_start "$E2E_TMP" -- "$icons/CAT.ICO"
e2e_wait_window 30
prompt_and_on
expect 365 65 "$white" 60 "ON was not raised again after the icon was shown"
expect_display "$E2E_TMP/loaded.rgb" 30 "the first ON did not show CAT as LOAD does"
e2e_screenshot "$(e2e_artifact opened_with.png)"
save_bitmap_and_close
cmp -s "$icons/x_CAT.bmp" "$reference" || e2e_fail "x_CAT.bmp after Open with is not LOAD's"
echo "Open with: CAT shown at the first ON, x_CAT.bmp as through LOAD"

# ---- A drop ----------------------------------------------------------------------------------
drop() { # FILE...
  local rx ry uris=()
  read -r rx ry < <(e2e_root_xy 250 190)
  for file in "$@"; do uris+=("file://$file"); done
  "$E2E_TMP/xdnd_drop" "$E2E_WIN" "$rx" "$ry" "${uris[@]}" || e2e_fail "the drop of $* failed"
}
e2e_start "$start"
e2e_wait_window 30
expect 60 200 "$grey" 90 "the desk panel never appeared"
e2e_click 200 200 3 300
expect 201 202 "$white" 30 "the attract prompt did not end"
display_area "$E2E_TMP/off.rgb"
drop "$drops/CAT.ICO"
sleep 3
display_area "$E2E_TMP/now.rgb"
cmp -s "$E2E_TMP/now.rgb" "$E2E_TMP/off.rgb" || e2e_fail "a drop on the switched-off console did something"
click 365 73
expect 370 200 "$blue" 30 "the screen did not turn blue after ON"
expect 365 65 "$white" 30 "ON was not raised again"
sleep 1
display_area "$E2E_TMP/on.rgb"
drop "$drops/notes.txt"
sleep 2
display_area "$E2E_TMP/now.rgb"
cmp -s "$E2E_TMP/now.rgb" "$E2E_TMP/on.rgb" || e2e_fail "a dropped notes.txt did something"
e2e_move 365 73
# Of two icons dropped at once the first is loaded, and only it.
drop "$drops/CAT.ICO" "$drops/HOUSE.ICO"
expect_display "$E2E_TMP/loaded.rgb" 30 "a dropped CAT.ICO was not shown as LOAD shows it"
sleep 4
display_area "$E2E_TMP/now.rgb"
cmp -s "$E2E_TMP/now.rgb" "$E2E_TMP/loaded.rgb" || e2e_fail "the second icon of the drop was loaded too"
e2e_screenshot "$(e2e_artifact dropped.png)"
cwd=$(readlink "/proc/$E2E_PID/cwd")
[ "$cwd" = "$(cd "$drops" && pwd -P)" ] || e2e_fail "after the drop the program is in $cwd"
save_bitmap_and_close
cmp -s "$start/x_CAT.bmp" "$reference" || e2e_fail "x_CAT.bmp after the drop is not LOAD's"
[ ! -e "$drops/x_CAT.bmp" ] || e2e_fail "the drop's folder got the saved file"
echo "drop: ignored while off and for notes.txt; of CAT and HOUSE, CAT shown, saved into the start folder"
echo "open_with_test: ok"
