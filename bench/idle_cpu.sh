#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How much of one core the program costs while it waits for the user, measured on a Release
# build under Xvfb by the end-to-end kit's idle check: on the attract prompt (a banner step
# every 300 ms) and on the switched-on console, with the drawing path the window host chose
# (KORVANTIS_RENDER=surface|accelerated in the environment forces one).
#
#   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKORVANTIS_BENCH=ON
#   cmake --build build-bench --target korvantis
#   bench/idle_cpu.sh [SECONDS]        (default 10; KORVANTIS_BIN overrides the binary)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
export KORVANTIS_BIN=${KORVANTIS_BIN:-$source_dir/build-bench/korvantis}
export KORVANTIS_BUILD_DIR=${KORVANTIS_BUILD_DIR:-$(dirname "$KORVANTIS_BIN")}
[ -x "$KORVANTIS_BIN" ] || { echo "no program at $KORVANTIS_BIN: build it first" >&2; exit 1; }
exec "$source_dir/tests/e2e/idle_cpu.sh" "$@"
