#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The web page in headless chromium: how long after the start of loading the page's first
# frame is on the canvas, and how much of a core the switched-on console costs while it waits
# for the user (the whole browser's CPU time, every chromium process, and the page's own main
# thread). Prints figures; passes or fails nothing.
#
#   make web
#   bench/web_page.sh [IDLE_SECONDS] [LOADS]      (defaults 10 and 5)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
web_dir=${KORVANTIS_WEB_DIR:-$source_dir/build-web/site}
[ -f "$web_dir/korvantis.js" ] || { echo "no web build in $web_dir: run make web" >&2; exit 1; }
exec node "$source_dir/bench/web_page.js" "$web_dir" "${1:-10}" "${2:-5}"
