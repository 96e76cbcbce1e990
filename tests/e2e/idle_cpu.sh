#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Run by hand, not a test: how much CPU the program costs while it waits for the user, under
# Xvfb, in two places: the attract prompt (the banner takes a step every 300 ms) and the
# switched-on console (nothing moves). Prints the share of one core over SECONDS (default 10)
# in each, from the scheduler's run time of all the program's threads, and the drawing path the
# window host chose. KORVANTIS_RENDER=surface|accelerated in the environment forces a path.
#   KORVANTIS_BIN=build/korvantis tests/e2e/idle_cpu.sh [SECONDS]
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
seconds=${1:-10}

e2e_start_x
mkdir -p "$E2E_TMP/run"
e2e_start "$E2E_TMP/run" KORVANTIS_RENDER_REPORT=1
e2e_wait_window 30
e2e_wait_pixel 60 200 AAAAAA 30 || e2e_fail "the main screen never appeared"

run_ns() {
  local sum=0 run _
  for stat in /proc/"$E2E_PID"/task/*/schedstat; do
    read -r run _ <"$stat"
    sum=$((sum + run))
  done
  echo "$sum"
}
measure() { # WHAT: the share of one core over the next $seconds seconds
  local before after
  before=$(run_ns)
  sleep "$seconds"
  after=$(run_ns)
  awk -v ns=$((after - before)) -v s="$seconds" -v what="$1" \
    'BEGIN { printf "%s: %.2f%% of one core over %d s\n", what, ns / 1e7 / s, s }'
}

sleep 1
measure "attract prompt"
# The right button ends the prompt, ON switches the console on; the pointer then rests on the
# desk beside the buttons.
e2e_click 500 450 3 800
sleep 0.5
e2e_click 365 73
e2e_wait_pixel 100 268 0000AA 10 || e2e_fail "the console did not switch on"
e2e_move 300 290
sleep 1
measure "console on"
path=$(sed -n 's/^korvantis: drawing path: //p' "$E2E_TMP/stderr")
echo "drawing path: ${path:-not reported}"
e2e_signal TERM
e2e_wait_exit 5 >/dev/null
