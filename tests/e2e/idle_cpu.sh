#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Run by hand, not a test: how much CPU the program costs while it waits for the user, under
# Xvfb. Prints the share of one core over SECONDS (default 10) after the attract prompt ended,
# from the scheduler's run time of all the program's threads.
#   KORVANTIS_BIN=build/korvantis tests/e2e/idle_cpu.sh [SECONDS]
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
seconds=${1:-10}

e2e_start_x
mkdir -p "$E2E_TMP/run"
e2e_start "$E2E_TMP/run"
e2e_wait_window 30
e2e_wait_pixel 60 200 AAAAAA 30 || e2e_fail "the main screen never appeared"
# The banner swings until the right button is pressed; after it the console only polls.
e2e_click 500 450 3 800
sleep 1

run_ns() {
  local sum=0 run _
  for stat in /proc/"$E2E_PID"/task/*/schedstat; do
    read -r run _ <"$stat"
    sum=$((sum + run))
  done
  echo "$sum"
}
before=$(run_ns)
sleep "$seconds"
after=$(run_ns)
awk -v ns=$((after - before)) -v s="$seconds" \
  'BEGIN { printf "idle: %.2f%% of one core over %d s\n", ns / 1e7 / s, s }'
e2e_signal TERM
e2e_wait_exit 5 >/dev/null
