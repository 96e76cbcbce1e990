#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Without a display there is no mouse: the program says so on stderr and ends with exit code 1
# at once, before any window could open.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

message='>>>FOUT: Muis-driver niet gevonden. Terug naar DOS.'
run_dir="$E2E_TMP/run"
mkdir -p "$run_dir"

check_no_mouse() {
  local what=$1
  shift
  local started
  started=$(e2e_now_ms)
  e2e_start "$run_dir" "$@"
  local code
  code=$(e2e_wait_exit 10)
  local took=$(($(e2e_now_ms) - started))
  [ "$code" = 1 ] || e2e_fail "$what: exit code $code, not 1 (stderr: $(e2e_stderr))"
  [ "$(e2e_stderr)" = "$message" ] || e2e_fail "$what: stderr was '$(e2e_stderr)'"
  [ "$(wc -l <"$E2E_TMP/stderr")" -eq 1 ] || e2e_fail "$what: the message is not one whole line"
  [ ! -s "$E2E_TMP/stdout" ] || e2e_fail "$what: stdout was '$(e2e_stdout)'"
  [ "$took" -lt 3000 ] || e2e_fail "$what: took $took ms"
  echo "$what: exit 1 in $took ms"
}

unset DISPLAY XAUTHORITY
check_no_mouse "no DISPLAY"
check_no_mouse "DISPLAY without a server" DISPLAY=:7913
mkdir -m 700 "$E2E_TMP/session"
check_no_mouse "session directory without Wayland" XDG_RUNTIME_DIR="$E2E_TMP/session"
check_no_mouse "dummy video driver" SDL_VIDEODRIVER=dummy
check_no_mouse "offscreen video driver" SDL_VIDEODRIVER=offscreen

# With a desktop there but SDL sent to a driver that has no mouse, no window may appear on it.
e2e_start_x
check_no_mouse "desktop with the dummy driver" SDL_VIDEODRIVER=dummy
if xdotool search --name '^KORVANTIS$' >/dev/null 2>&1; then
  e2e_fail "a window opened without a mouse"
fi
echo "no_display_test: ok"
