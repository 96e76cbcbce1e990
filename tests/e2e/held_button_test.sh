#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A held button keeps its rate in the real window: the file chooser's down arrow, held for 5 s
# over a folder of 400 names, scrolls at least 80 % as many rows in the last second as in the
# first. (An idle back-off that took a still pointer with a held button for an idle loop once
# cut the rate to a tenth after about a second.) Left to choose, the window host draws through
# the window's surface here.
#
# The scroll position is read from the window itself: names ending in .ICO are listed in
# light magenta, others in cyan, and the folder's names are chosen so that the colours of the
# 18 rows spell out the position, as a window of a maximal-length bit sequence.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

names=400
hold_s=5

cat >"$E2E_TMP/scroll_watch.c" <<'C'
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { Names = 400, Rows = 18, Run = 9 };

/* Bit i of the sequence: 1 when the i-th name is an icon. s[n + 9] = s[n + 4] ^ s[n] comes from
   the primitive polynomial x^9 + x^4 + 1, so every run of 9 bits within a period of 511 is
   unique. */
static int bits[Names];
static void make_bits(void) {
  for (int i = 0; i < Run; ++i) bits[i] = i == 0;
  for (int i = Run; i < Names; ++i) bits[i] = bits[i - 9] ^ bits[i - 5];
}

/* What row r (0-based) shows at scroll position top: slots 1 and 2 are "." and "..", slots 3
   to 402 the names, then blank rows. 0 cyan, 1 magenta, 2 blank. */
static int expected(int top, int r) {
  const int slot = top + r + 1;
  if (slot <= 2) return 0;
  if (slot <= Names + 2) return bits[slot - 3];
  return 2;
}

static long long now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

int main(int argc, char** argv) {
  make_bits();
  if (argc == 2 && strcmp(argv[1], "names") == 0) {
    for (int i = 0; i < Names; ++i) printf("N%03d.%s\n", i, bits[i] ? "ICO" : "TXT");
    return 0;
  }
  if (argc != 5) {
    fprintf(stderr, "usage: scroll_watch names | ORIGIN_X ORIGIN_Y SCALE DURATION_MS\n");
    return 2;
  }
  const int ox = atoi(argv[1]), oy = atoi(argv[2]), scale = atoi(argv[3]);
  const long long end = now_ms() + atoll(argv[4]);
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) return 1;
  const Window root = DefaultRootWindow(display);
  /* The name boxes of the 18 rows: x 160..260, y 153 + 13 (r - 1) .. + 7. */
  const int x0 = 160, y0 = 153, w = 101, h = 13 * (Rows - 1) + 8;
  const int maxTop = Names + 2 + 1 - 19;
  while (now_ms() < end) {
    const long long t = now_ms();
    XImage* image = XGetImage(display, root, ox + x0 * scale, oy + y0 * scale, w * scale,
                              h * scale, AllPlanes, ZPixmap);
    if (image == NULL) return 1;
    int seen[Rows];
    for (int r = 0; r < Rows; ++r) {
      int magenta = 0, cyan = 0;
      for (int y = 0; y < 8 * scale; ++y)
        for (int x = 0; x < w * scale; ++x) {
          const unsigned long p = XGetPixel(image, x, (13 * r) * scale + y) & 0xFFFFFF;
          magenta += p == 0xFF55FF;
          cyan += p == 0x00AAAA;
        }
      seen[r] = magenta && !cyan ? 1 : cyan && !magenta ? 0 : 2;
    }
    XDestroyImage(image);
    /* The down arrow adds 1 to the position and then redraws the rows from the top, and a
       frame may be shown halfway: rows above the one being drawn show the new position, rows
       below it the old one. Every position that explains the frame so is a candidate; a
       clean frame at p also looks like p + 1 with its first row being drawn, so the lowest of
       two neighbours is taken. Anything else is passed over. */
    int lowest = -1, highest = -1;
    for (int top = 0; top <= maxTop; ++top) {
      int fits = 0;
      for (int k = 0; k <= Rows && !fits; ++k) {
        int r = 0;
        while (r < Rows && (r < k   ? seen[r] == expected(top, r)
                            : r > k ? seen[r] == expected(top > 0 ? top - 1 : 0, r)
                                    : 1))
          ++r;
        fits = r == Rows;
      }
      if (!fits) continue;
      if (lowest < 0) lowest = top;
      highest = top;
    }
    if (lowest >= 0 && highest - lowest <= 1) {
      printf("%lld %d\n", t, lowest);
      fflush(stdout);
    }
    struct timespec pause = {0, 10000000};
    nanosleep(&pause, NULL);
  }
  XCloseDisplay(display);
  return 0;
}
C
cc -O2 -o "$E2E_TMP/scroll_watch" "$E2E_TMP/scroll_watch.c" -lX11 ||
  e2e_fail "cannot build the scroll watcher (needs libx11-dev)"

run_dir="$E2E_TMP/run"
mkdir -p "$run_dir"
(cd "$run_dir" && "$E2E_TMP/scroll_watch" names | xargs touch)
[ "$(find "$run_dir" -type f | wc -l)" -eq "$names" ] || e2e_fail "the folder was not filled"

e2e_start_x
# The host's own choice of drawing path, which under Xvfb, whose OpenGL can only be a software
# one, must be the window's surface.
e2e_start "$run_dir" KORVANTIS_RENDER= KORVANTIS_RENDER_REPORT=1
e2e_wait_window 30
path=$(sed -n 's/^korvantis: drawing path: //p' "$E2E_TMP/stderr")
[[ "$path" == surface* ]] || e2e_fail "drawing path '$path' under Xvfb, not the surface"
e2e_wait_pixel 60 200 AAAAAA 30 || e2e_fail "the main screen never appeared"
e2e_click 500 450 3 800
sleep 0.5
e2e_click 365 73
e2e_wait_pixel 100 268 0000AA 10 || e2e_fail "the console did not switch on"
e2e_click 120 145
# The chooser's name strip, then the list at its top.
e2e_wait_pixel 200 131 555555 10 || e2e_fail "the file chooser did not open"
e2e_geometry
deadline=$(($(e2e_now_ms) + 10000))
until "$E2E_TMP/scroll_watch" "$E2E_ORIGIN_X" "$E2E_ORIGIN_Y" "$E2E_SCALE" 50 >"$E2E_TMP/top" &&
  grep -q ' 0$' "$E2E_TMP/top"; do
  [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "the list never showed its top"
done

# The down arrow's zone is 271 < x < 289, 359 < y < 389.
e2e_move 280 374
sleep 0.2
"$E2E_TMP/scroll_watch" "$E2E_ORIGIN_X" "$E2E_ORIGIN_Y" "$E2E_SCALE" $(((hold_s + 1) * 1000)) \
  >"$E2E_TMP/positions" &
watch_pid=$!
sleep 0.2
pressed=$(e2e_now_ms)
e2e_press 1
sleep "$hold_s"
released=$(e2e_now_ms)
e2e_release 1
wait "$watch_pid" || e2e_fail "the scroll watcher failed"
cp "$E2E_TMP/positions" "$(e2e_artifact positions.txt)"
echo "pressed $pressed released $released" >>"$(e2e_artifact positions.txt)"
e2e_screenshot "$(e2e_artifact after_holding.png)"

# The position at a moment is the last one read at or before it.
read -r first last total < <(awk -v p="$pressed" -v r="$released" '
  function at(t,   i, pos) { pos = -1; for (i = 1; i <= n; ++i) if (time[i] <= t) pos = top[i]; return pos }
  { ++n; time[n] = $1; top[n] = $2 }
  END {
    a = at(p); b = at(p + 1000); c = at(r - 1000); d = at(r)
    if (a < 0 || b < 0 || c < 0 || d < 0) { print "-1 -1 -1"; exit }
    print b - a, d - c, d - a
  }' "$E2E_TMP/positions")
echo "rows scrolled: $first in the first second, $last in the last, $total in ${hold_s} s" \
  "($(wc -l <"$E2E_TMP/positions") positions read)"
[ "$first" -ge 0 ] || e2e_fail "the scroll position could not be read often enough"
[ "$first" -ge 10 ] || e2e_fail "the held arrow scrolled only $first rows in its first second"
[ $((last * 100)) -ge $((first * 80)) ] ||
  e2e_fail "the held arrow slowed down: $first rows in the first second, $last in the last"

e2e_signal TERM
e2e_wait_exit 5 >/dev/null
echo "held_button_test: ok"
