#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Without a display there is no mouse: the program says so on stderr and ends with exit code 1
# at once, before any window could open. One more line on stderr says why, in words a user can
# act on: no display set, a display that could not be opened (with SDL's reason), or a video
# driver asked for that has no display.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

message='>>>FOUT: Muis-driver niet gevonden. Terug naar DOS.'
run_dir="$E2E_TMP/run"
mkdir -p "$run_dir"

no_display_set='korvantis: no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set'
not_opened() { echo "korvantis: the display could not be opened ($1): ?*"; }
stand_in() { echo "korvantis: the $1 video driver was asked for (SDL_VIDEODRIVER); it shows nothing and has no mouse"; }

# WHAT CAUSE [VAR=VALUE...]: CAUSE is a shell pattern for the second line.
check_no_mouse() {
  local what=$1 cause=$2
  shift 2
  local started
  started=$(e2e_now_ms)
  e2e_start "$run_dir" "$@"
  local code
  code=$(e2e_wait_exit 10)
  local took=$(($(e2e_now_ms) - started))
  [ "$code" = 1 ] || e2e_fail "$what: exit code $code, not 1 (stderr: $(e2e_stderr))"
  [ "$(sed -n 1p "$E2E_TMP/stderr")" = "$message" ] || e2e_fail "$what: stderr was '$(e2e_stderr)'"
  # shellcheck disable=SC2053  # the cause is a pattern
  [[ "$(sed -n 2p "$E2E_TMP/stderr")" == $cause ]] ||
    e2e_fail "$what: the cause line was '$(sed -n 2p "$E2E_TMP/stderr")'"
  [ "$(wc -l <"$E2E_TMP/stderr")" -eq 2 ] || e2e_fail "$what: stderr is not two whole lines:" \
    "'$(e2e_stderr)'"
  [ ! -s "$E2E_TMP/stdout" ] || e2e_fail "$what: stdout was '$(e2e_stdout)'"
  [ "$took" -lt 3000 ] || e2e_fail "$what: took $took ms"
  echo "$what: exit 1 in $took ms; $(sed -n 2p "$E2E_TMP/stderr")"
}

unset DISPLAY XAUTHORITY
check_no_mouse "no DISPLAY" "$no_display_set"
check_no_mouse "empty DISPLAY" "$no_display_set" DISPLAY=
check_no_mouse "DISPLAY without a server" "$(not_opened DISPLAY=:7913)" DISPLAY=:7913
mkdir -m 700 "$E2E_TMP/session"
check_no_mouse "session directory without Wayland" "$no_display_set" \
  XDG_RUNTIME_DIR="$E2E_TMP/session"
check_no_mouse "WAYLAND_DISPLAY without a compositor" "$(not_opened WAYLAND_DISPLAY=wayland-7913)" \
  XDG_RUNTIME_DIR="$E2E_TMP/session" WAYLAND_DISPLAY=wayland-7913
check_no_mouse "dummy video driver" "$(stand_in dummy)" SDL_VIDEODRIVER=dummy
check_no_mouse "offscreen video driver" "$(stand_in offscreen)" SDL_VIDEODRIVER=offscreen

# With a desktop there but SDL sent to a driver that has no mouse, no window may appear on it.
e2e_start_x
check_no_mouse "desktop with the dummy driver" "$(stand_in dummy)" SDL_VIDEODRIVER=dummy
if xdotool search --name '^KORVANTIS$' >/dev/null 2>&1; then
  e2e_fail "a window opened without a mouse"
fi
echo "no_display_test: ok"
