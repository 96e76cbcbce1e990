#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Asked to stop from outside, the program ends quickly, quietly and with the agreed code:
# SIGINT 130, SIGTERM 143, the window's close button 0, and 0 too when another X client
# destroys the window (xdotool windowclose), on either drawing path.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_start_x
run_dir="$E2E_TMP/run"
mkdir -p "$run_dir"

# Starts the program, gives it a moment to reach its own loops, asks it to stop with ACTION and
# checks the exit code and that nothing was written. A program that does not stop is caught by
# the five-second wait; the time it took is printed, not judged, so a busy machine cannot fail
# the test. A third argument forces the drawing path.
check_stop() {
  local action=$1 want=$2 render=${3:-}
  local vars=()
  [ -z "$render" ] || vars+=("KORVANTIS_RENDER=$render")
  e2e_start "$run_dir" "${vars[@]}"
  e2e_wait_window 30
  sleep 1.5
  local started
  started=$(e2e_now_ms)
  case $action in
    close) e2e_close_window ;;
    destroy) xdotool windowclose "$E2E_WIN" ;;
    *) e2e_signal "$action" ;;
  esac
  local code
  code=$(e2e_wait_exit 5)
  local took=$(($(e2e_now_ms) - started))
  [ "$code" = "$want" ] || e2e_fail "$action: exit code $code, not $want"
  [ ! -s "$E2E_TMP/stdout" ] || e2e_fail "$action: stdout was '$(e2e_stdout)'"
  [ ! -s "$E2E_TMP/stderr" ] || e2e_fail "$action: stderr was '$(e2e_stderr)'"
  if xdotool search --name '^KORVANTIS$' >/dev/null 2>&1; then
    e2e_fail "$action: the window is still there"
  fi
  echo "$action${render:+ ($render)}: exit $code in $took ms"
}

check_stop INT 130
check_stop TERM 143
check_stop close 0
check_stop destroy 0 surface
check_stop destroy 0 accelerated
echo "signal_test: ok"
