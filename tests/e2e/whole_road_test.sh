#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole road through the program, twice: once on the headless machine (the whole_road
# tool), once in a real window clicked like a user (road.sh). Both runs must write the same two
# files into the start folder, and nothing else anywhere.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=road.sh
source "$(dirname "$0")/road.sh"

test_started=$(e2e_now_ms)
start_pwd=$(pwd)

headless_dir="$E2E_TMP/headless/RUN"
road_headless "$headless_dir"

run_dir="$E2E_TMP/RUN"
road_prepare "$run_dir"
run_before=$(road_manifest "$run_dir")
road_window "$run_dir"

road_check_outputs "$run_dir" "$run_before" "window"
for file in x_KAT.bmp x_KAT.64P; do
  cmp "$headless_dir/$file" "$run_dir/$file" ||
    e2e_fail "$file differs between the headless and the window run"
done
[ "$(pwd)" = "$start_pwd" ] || e2e_fail "the shell's directory changed to $(pwd)"
echo "whole_road_test: ok in $(($(e2e_now_ms) - test_started)) ms"
