#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The screenshot tool makes every picture the README and the AppStream metadata show, from
# headless runs on the samples: the screens, the before/after picture and the animated road,
# which stays under 1 MB and plays the whole road.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
out=$scratch
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
"$KORVANTIS_BUILD_DIR/screenshots" "$out" "$KORVANTIS_SOURCE_DIR/samples" >"$out/log" 2>&1 ||
  fail "screenshots: $(cat "$out/log")"

while read -r picture; do
  case "$picture" in web_page.png | test_card.png) continue ;; esac  # made by the browser test, test_card
  [ -f "$out/$picture" ] || fail "the README or the metainfo shows $picture, which the tool does not make"
done < <(grep -o 'docs/[a-z_0-9]*\.\(png\|gif\)' "$KORVANTIS_SOURCE_DIR/README.md" \
  "$KORVANTIS_SOURCE_DIR/packaging/korvantis.metainfo.xml.in" | sed 's|.*docs/||' | sort -u)
[ "$(grep -c 'docs/main_screen.png' "$KORVANTIS_SOURCE_DIR/README.md")" -eq 1 ] ||
  fail "the README shows the main screen more than once"

[ "$(identify -format '%w %h' "$out/before_after.png")" = "744 240" ] || fail "before_after.png"
gif="$out/the_road.gif"
bytes=$(stat -c %s "$gif")
[ "$bytes" -lt 1000000 ] || fail "the_road.gif is $bytes bytes"
frames=$(identify "$gif" | wc -l)
seconds=$(identify -format '%T\n' "$gif" | awk '{ s += $1 } END { print int(s / 100) }')
[ "$frames" -ge 100 ] || fail "the_road.gif has only $frames frames"
if [ "$seconds" -lt 30 ] || [ "$seconds" -gt 90 ]; then fail "the_road.gif plays $seconds s"; fi
echo "$test_name: ok (the_road.gif: $bytes bytes, $frames frames, $seconds s)"
