#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a first visit to the web page downloads: each file of the published site, its size and
# its size under gzip -9 (what a server that compresses sends), and the totals. The icons and
# the service worker's own script are listed apart: the browser fetches them beside the page.
#
#   make web
#   bench/web_size.sh [SITE_DIR]      (default build-web/site)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
site=${1:-$source_dir/build-web/site}
[ -f "$site/korvantis.js" ] || { echo "no web build in $site: run make web" >&2; exit 1; }
total=0
total_gzip=0
printf '%-16s %9s %9s\n' file bytes gzip
for name in index.html page.css store.js page.js korvantis.js korvantis.wasm korvantis.data \
  favicon.ico manifest.json; do
  bytes=$(stat -c %s "$site/$name")
  packed=$(gzip -9c "$site/$name" | wc -c)
  total=$((total + bytes))
  total_gzip=$((total_gzip + packed))
  printf '%-16s %9d %9d\n' "$name" "$bytes" "$packed"
done
printf '%-16s %9d %9d   (%d KB under gzip)\n' "the page" "$total" "$total_gzip" $(((total_gzip + 512) / 1024))
for name in sw.js icon-192.png icon-512.png; do
  printf '%-16s %9d %9d   (beside the page)\n' "$name" "$(stat -c %s "$site/$name")" \
    "$(gzip -9c "$site/$name" | wc -c)"
done
