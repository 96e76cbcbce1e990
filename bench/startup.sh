#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How long the real program takes from its start to the first frame of the main screen, and
# how much memory it holds at its peak, under Xvfb, over 5 runs.
#
#   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKORVANTIS_BENCH=ON
#   cmake --build build-bench --target korvantis
#   bench/startup.sh [RUNS]            (default 5; KORVANTIS_BIN overrides the binary)
#
# The clock starts just before the binary is launched and stops when its window shows the
# desk panel's grey at program pixel (60, 200). A small X client watches for that pixel every
# millisecond, so the figure is not rounded to the screenshot tool's pace. Peak memory is
# VmHWM from /proc while the program waits at the attract prompt. The drawing path the window
# host chose is printed too; KORVANTIS_RENDER=surface|accelerated in the environment forces one.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
export KORVANTIS_BIN=${KORVANTIS_BIN:-$source_dir/build-bench/korvantis}
export KORVANTIS_BUILD_DIR=${KORVANTIS_BUILD_DIR:-$(dirname "$KORVANTIS_BIN")}
runs=${1:-5}
# shellcheck source-path=SCRIPTDIR source=../tests/e2e/lib.sh
source "$source_dir/tests/e2e/lib.sh"

# Waits for the visible KORVANTIS window to show RRGGBB at a program pixel; prints the wall
# clock in milliseconds when the window was first seen mapped and when the pixel showed.
cat >"$E2E_TMP/first_frame.c" <<'C'
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static long long now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

static Window find_window(Display* display, Window root) {
  Window parent, *children = NULL, found = 0;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes;
    char* name = NULL;
    if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
    if (attributes.map_state == IsViewable && XFetchName(display, children[i], &name) && name) {
      if (strcmp(name, "KORVANTIS") == 0) found = children[i];
    }
    if (name) XFree(name);
  }
  if (children) XFree(children);
  return found;
}

// A window may go away between the listing and the look at it (the previous run's, say).
static int ignore_error(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: first_frame X Y RRGGBB TIMEOUT_MS\n");
    return 2;
  }
  const int px = atoi(argv[1]), py = atoi(argv[2]);
  const unsigned long want = strtoul(argv[3], NULL, 16);
  const long long deadline = now_ms() + atoll(argv[4]);
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) return 1;
  XSetErrorHandler(ignore_error);
  Window root = DefaultRootWindow(display);
  long long mapped = 0;
  while (now_ms() < deadline) {
    Window window = find_window(display, root);
    if (window != 0) {
      if (mapped == 0) mapped = now_ms();
      XWindowAttributes a;
      Window child;
      int x = 0, y = 0;
      if (XGetWindowAttributes(display, window, &a) &&
          XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child)) {
        int sx = a.width / 640, sy = a.height / 480;
        int scale = sx < sy ? sx : sy;
        if (scale < 1) scale = 1;
        const int rx = x + (a.width - 640 * scale) / 2 + px * scale + scale / 2;
        const int ry = y + (a.height - 480 * scale) / 2 + py * scale + scale / 2;
        XImage* image = XGetImage(display, root, rx, ry, 1, 1, AllPlanes, ZPixmap);
        if (image != NULL) {
          const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
          XDestroyImage(image);
          if (pixel == want) {
            printf("%lld %lld\n", mapped, now_ms());
            XCloseDisplay(display);
            return 0;
          }
        }
      }
    }
    struct timespec pause = {0, 1000000};
    nanosleep(&pause, NULL);
  }
  XCloseDisplay(display);
  return 1;
}
C
cc -O2 -o "$E2E_TMP/first_frame" "$E2E_TMP/first_frame.c" -lX11 ||
  e2e_fail "cannot build the first-frame watcher (needs libx11-dev)"

e2e_start_x
mkdir -p "$E2E_TMP/run"
maps=()
startups=()
peaks=()
for run in $(seq 1 "$runs"); do
  start=$(e2e_now_ms)
  e2e_start "$E2E_TMP/run" KORVANTIS_RENDER_REPORT=1
  times=$("$E2E_TMP/first_frame" 60 200 AAAAAA 30000) ||
    e2e_fail "run $run: the main screen never appeared"
  read -r mapped shown <<<"$times"
  maps+=($((mapped - start)))
  startups+=($((shown - start)))
  sleep 1
  peaks+=("$(awk '/^VmHWM:/ { print $2 }' "/proc/$E2E_PID/status")")
  e2e_signal TERM
  e2e_wait_exit 5 >/dev/null
  path=$(sed -n 's/^korvantis: drawing path: //p' "$E2E_TMP/stderr")
  echo "run $run: window mapped after ${maps[-1]} ms, first frame after ${startups[-1]} ms," \
    "peak memory ${peaks[-1]} kB"
done

summary() {
  printf '%s\n' "$@" | sort -n | awk '
    { v[NR] = $1; sum += $1 }
    END { printf "min %d, median %d, max %d, mean %.0f", v[1], v[int((NR + 1) / 2)], v[NR], sum / NR }'
}
echo "start to window mapped (ms): $(summary "${maps[@]}")"
echo "start to first frame (ms):   $(summary "${startups[@]}")"
echo "peak memory, VmHWM (kB):     $(summary "${peaks[@]}")"
echo "drawing path: ${path:-not reported}"
