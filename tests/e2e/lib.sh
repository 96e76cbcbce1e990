# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The end-to-end kit, sourced by every tests/e2e/*_test.sh: a private X server, the real
# binary started in a chosen directory, and a pointer, pixels and screenshots in the program's
# own 640 x 480 coordinates, whatever the window's position and scale.
#
#   e2e_start_x                   private Xvfb (1920 x 1080 x 24), DISPLAY set for what follows
#   e2e_start DIR [VAR=VALUE...] [-- ARG...]
#                                 the binary, started in DIR with ARGs, in the background (E2E_PID)
#   e2e_wait_window [TIMEOUT_S]   waits for its visible window (E2E_WIN)
#   e2e_move X Y                  pointer to program pixel (X, Y)
#   e2e_press BUTTON, e2e_release BUTTON        1 left, 2 middle, 3 right
#   e2e_click X Y [BUTTON] [HOLD_MS]
#   e2e_pixel X Y                 prints the program pixel's colour as RRGGBB (upper case)
#   e2e_wait_pixel X Y RGB TIMEOUT_S            returns 1 when the pixel never got that colour
#   e2e_screenshot FILE           PNG of the window area
#   e2e_picture FILE              PNG of the program's 640 x 480 picture, its scale undone (fails
#                                 unless every program pixel is a whole square of one colour)
#   e2e_compare_pictures A B DIFF RECT... [-- X,Y...]
#                                 how many pixels of two such pictures differ inside the
#                                 rectangles X1,Y1,X2,Y2 (inclusive), leaving out an arrow
#                                 whose tip is at one of the points after "--"; DIFF shows them
#   e2e_close_window              asks the window to close, as a window manager does
#   e2e_signal SIGNAL             sends a signal to the program
#   e2e_wait_exit TIMEOUT_S       prints the exit code, or "signal N" when a signal killed it
#   e2e_stdout, e2e_stderr        what the program wrote
#   e2e_artifact NAME             a path for screenshots kept after the test
#
# The program draws its own pointer arrow into the window: sample pixels away from the pointer.
# Missing tools are a failure, not a skip: scripts/bootstrap installs them.

set -euo pipefail

e2e_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A test may name its artifacts' folder itself (E2E_NAME), when its script's name is not unique.
: "${E2E_NAME:=$(basename "$0" .sh)}"
: "${KORVANTIS_SOURCE_DIR:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
: "${KORVANTIS_BUILD_DIR:=$KORVANTIS_SOURCE_DIR/build}"
: "${KORVANTIS_BIN:=$KORVANTIS_BUILD_DIR/korvantis}"
# Leaks in the system's graphics libraries are not ours to report.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
[ -x "$KORVANTIS_BIN" ] || e2e_fail "no program at $KORVANTIS_BIN"

for tool in Xvfb xauth mcookie xdotool import cc; do
  command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/bootstrap installs it)"
done

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/korvantis-e2e.XXXXXX")
E2E_XVFB_PID=
E2E_WRAPPER_PID=
E2E_PID=
E2E_WIN=

e2e_cleanup() {
  local rc=$?
  if [ -n "$E2E_PID" ] && [ ! -s "$E2E_TMP/status" ]; then kill -KILL "$E2E_PID" 2>/dev/null || true; fi
  if [ -n "$E2E_WRAPPER_PID" ]; then wait "$E2E_WRAPPER_PID" 2>/dev/null || true; fi
  if [ -n "$E2E_XVFB_PID" ]; then
    kill "$E2E_XVFB_PID" 2>/dev/null || true
    wait "$E2E_XVFB_PID" 2>/dev/null || true
  fi
  rm -rf "$E2E_TMP"
  exit "$rc"
}
trap e2e_cleanup EXIT

e2e_now_ms() { date +%s%3N; }

# What the shell cannot do itself: run the program and tell an exit from a death by signal (in
# a form that also works inside $(...)), and send WM_DELETE_WINDOW without a window manager.
cat >"$E2E_TMP/helper.c" <<'EOF'
#include <X11/Xlib.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

static int write_file(const char* path, const char* text) {
  char temp[4096];
  snprintf(temp, sizeof temp, "%s.new", path);
  FILE* file = fopen(temp, "w");
  if (file == NULL) return 1;
  fputs(text, file);
  if (fclose(file) != 0) return 1;
  return rename(temp, path) != 0;
}

static int run(const char* pid_file, const char* status_file, char** argv) {
  pid_t pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    execv(argv[0], argv);
    _exit(127);
  }
  char text[64];
  snprintf(text, sizeof text, "%d\n", (int)pid);
  if (write_file(pid_file, text) != 0) return 1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return 1;
  if (WIFSIGNALED(status))
    snprintf(text, sizeof text, "signal %d\n", WTERMSIG(status));
  else
    snprintf(text, sizeof text, "%d\n", WEXITSTATUS(status));
  return write_file(status_file, text);
}

static int close_window(const char* id) {
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) return 1;
  Window window = (Window)strtoul(id, NULL, 0);
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}

int main(int argc, char** argv) {
  if (argc >= 5 && strcmp(argv[1], "run") == 0) return run(argv[2], argv[3], argv + 4);
  if (argc == 3 && strcmp(argv[1], "close") == 0) return close_window(argv[2]);
  fprintf(stderr, "usage: helper run PIDFILE STATUSFILE PROGRAM [ARGS] | helper close WINDOW\n");
  return 2;
}
EOF
cc -O1 -o "$E2E_TMP/helper" "$E2E_TMP/helper.c" -lX11 ||
  e2e_fail "cannot build the kit's helper (needs the X11 headers, libx11-dev)"

e2e_artifact() {
  local dir="$KORVANTIS_BUILD_DIR/e2e-artifacts/$E2E_NAME"
  mkdir -p "$dir"
  echo "$dir/$1"
}

e2e_start_x() {
  local cookie
  cookie=$(mcookie)
  # The server takes any cookie from its file; the client's entry is written once the display
  # number is known. -noreset: a server resets when its last client leaves, and a program
  # started while it does cannot connect.
  xauth -q -f "$E2E_TMP/server.auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null
  Xvfb -displayfd 3 -auth "$E2E_TMP/server.auth" -screen 0 1920x1080x24 -nolisten tcp -noreset \
    3>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  local deadline=$(($(e2e_now_ms) + 10000))
  until [ -s "$E2E_TMP/display" ] && grep -q '^[0-9]' "$E2E_TMP/display"; do
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
    [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "Xvfb gave no display number in 10 s"
    sleep 0.05
  done
  DISPLAY=":$(head -n1 "$E2E_TMP/display")"
  export DISPLAY
  export XAUTHORITY="$E2E_TMP/client.auth"
  touch "$XAUTHORITY"
  xauth -q add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"
}

# Starts the binary in DIR with its output captured, without settings of the caller's that
# would send SDL elsewhere, and without the message box of a run-time error stop, which would
# wait for an answer (KORVANTIS_STOP_BOX=1 brings it back); VAR=VALUE arguments are added to its
# environment, and what follows "--" is the program's command line.
e2e_start() {
  local dir=$1
  shift
  local vars=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    vars+=("$1")
    shift
  done
  [ $# -eq 0 ] || shift
  rm -f "$E2E_TMP/pid" "$E2E_TMP/status"
  (
    cd "$dir"
    exec env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY KORVANTIS_STOP_BOX=0 "${vars[@]}" "$E2E_TMP/helper" run \
      "$E2E_TMP/pid" "$E2E_TMP/status" "$KORVANTIS_BIN" "$@" >"$E2E_TMP/stdout" \
      2>"$E2E_TMP/stderr" </dev/null
  ) &
  E2E_WRAPPER_PID=$!
  local deadline=$(($(e2e_now_ms) + 5000))
  until [ -s "$E2E_TMP/pid" ]; do
    [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "the program did not start"
    sleep 0.01
  done
  E2E_PID=$(cat "$E2E_TMP/pid")
}

e2e_stdout() { cat "$E2E_TMP/stdout"; }
e2e_stderr() { cat "$E2E_TMP/stderr"; }

e2e_wait_window() {
  local timeout_s=${1:-30}
  local deadline=$(($(e2e_now_ms) + timeout_s * 1000))
  E2E_WIN=
  while [ -z "$E2E_WIN" ]; do
    if [ -s "$E2E_TMP/status" ]; then
      e2e_fail "the program ended ($(cat "$E2E_TMP/status")) before its window opened:" \
        "$(e2e_stderr)"
    fi
    [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "no KORVANTIS window within $timeout_s s"
    E2E_WIN=$(xdotool search --onlyvisible --name '^KORVANTIS$' 2>/dev/null | head -n1 || true)
    [ -n "$E2E_WIN" ] || sleep 0.05
  done
  e2e_geometry
}

# The window's place on the root window and where the picture lies in it: the same integer
# scale and centring the program uses (E2E_WIN_X/Y/W/H, E2E_SCALE, E2E_ORIGIN_X/Y).
e2e_geometry() {
  # shellcheck disable=SC2034  # all set by the eval, not all used
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$E2E_WIN")"
  E2E_WIN_X=$X E2E_WIN_Y=$Y E2E_WIN_W=$WIDTH E2E_WIN_H=$HEIGHT
  local sx=$((WIDTH / 640)) sy=$((HEIGHT / 480))
  E2E_SCALE=$((sx < sy ? sx : sy))
  [ "$E2E_SCALE" -ge 1 ] || E2E_SCALE=1
  E2E_ORIGIN_X=$((X + (WIDTH - 640 * E2E_SCALE) / 2))
  E2E_ORIGIN_Y=$((Y + (HEIGHT - 480 * E2E_SCALE) / 2))
}

# Root-window coordinates of the centre of program pixel (X, Y).
e2e_root_xy() {
  e2e_geometry
  echo "$((E2E_ORIGIN_X + $1 * E2E_SCALE + E2E_SCALE / 2)) $((E2E_ORIGIN_Y + $2 * E2E_SCALE + E2E_SCALE / 2))"
}

e2e_move() {
  local xy
  xy=$(e2e_root_xy "$1" "$2")
  # shellcheck disable=SC2086  # two numbers
  xdotool mousemove $xy
}

e2e_press() { xdotool mousedown "$1"; }
e2e_release() { xdotool mouseup "$1"; }

e2e_click() {
  local button=${3:-1} hold_ms=${4:-150}
  e2e_move "$1" "$2"
  sleep 0.05
  e2e_press "$button"
  sleep "$(awk -v ms="$hold_ms" 'BEGIN { printf "%.3f", ms / 1000 }')"
  e2e_release "$button"
}

e2e_pixel() {
  local rx ry
  read -r rx ry < <(e2e_root_xy "$1" "$2")
  import -window root -depth 8 -crop "1x1+$rx+$ry" txt:- |
    sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
    { read -r r g b && printf '%02X%02X%02X\n' "$r" "$g" "$b"; }
}

e2e_wait_pixel() {
  local want
  want=$(echo "$3" | tr 'a-f' 'A-F' | sed 's/^0X//; s/^#//')
  local deadline=$(($(e2e_now_ms) + $4 * 1000)) got=
  while :; do
    got=$(e2e_pixel "$1" "$2")
    [ "$got" = "$want" ] && return 0
    if [ "$(e2e_now_ms)" -ge "$deadline" ]; then
      local shot
      shot=$(e2e_artifact "wait_pixel_timeout.png")
      e2e_screenshot "$shot" || true
      echo "pixel ($1, $2) is $got, not $want, after $4 s (screenshot $shot)" >&2
      return 1
    fi
    sleep 0.1
  done
}

e2e_screenshot() {
  e2e_geometry
  import -window root -crop "${E2E_WIN_W}x${E2E_WIN_H}+$E2E_WIN_X+$E2E_WIN_Y" +repage "$1"
}

e2e_picture() {
  e2e_geometry
  local width=$((640 * E2E_SCALE)) height=$((480 * E2E_SCALE)) squares
  import -window root -crop "${width}x$height+$E2E_ORIGIN_X+$E2E_ORIGIN_Y" +repage \
    "$E2E_TMP/picture.png"
  convert "$E2E_TMP/picture.png" -sample 640x480 "$1"
  [ "$E2E_SCALE" -eq 1 ] && return 0
  convert "$1" -sample "${width}x$height" "$E2E_TMP/squares.png"
  squares=$(compare -metric AE "$E2E_TMP/picture.png" "$E2E_TMP/squares.png" null: 2>&1 || true)
  [ "$squares" = 0 ] ||
    e2e_fail "$1: $squares pixels of the window break the ${E2E_SCALE}x squares of the picture"
}

e2e_compare_pictures() {
  local a=$1 b=$2 diff=$3 draw=()
  shift 3
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    draw+=(-draw "rectangle ${1//,/ }")
    shift
  done
  [ $# -eq 0 ] || shift
  draw+=(-fill black)
  local x y
  for point in "$@"; do
    x=${point%,*} y=${point#*,}
    draw+=(-draw "rectangle $((x - 1)),$((y - 1)) $((x + 11)),$((y + 16))")
  done
  convert -size 640x480 xc:black -fill white "${draw[@]}" "$E2E_TMP/mask.png"
  convert "$a" "$E2E_TMP/mask.png" -compose multiply -composite "$E2E_TMP/a.png"
  convert "$b" "$E2E_TMP/mask.png" -compose multiply -composite "$E2E_TMP/b.png"
  compare -metric AE "$E2E_TMP/a.png" "$E2E_TMP/b.png" "$diff" 2>&1 || true
}

e2e_close_window() { "$E2E_TMP/helper" close "$E2E_WIN"; }

e2e_signal() { kill -s "$1" "$E2E_PID"; }

e2e_wait_exit() {
  local deadline=$(($(e2e_now_ms) + $1 * 1000))
  until [ -s "$E2E_TMP/status" ]; do
    if [ "$(e2e_now_ms)" -ge "$deadline" ]; then
      echo "the program did not end within $1 s" >&2
      return 1
    fi
    sleep 0.01
  done
  cat "$E2E_TMP/status"
}
