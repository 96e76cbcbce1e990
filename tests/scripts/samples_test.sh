#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The sample icons in samples/ are what the icon maker makes of their text art, and each is a
# 766-byte icon that ImageMagick reads as 32 x 32.
set -euo pipefail
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$KORVANTIS_BUILD_DIR/make_icons" "$KORVANTIS_SOURCE_DIR/tools/icon_art" "$out" >/dev/null
if ! diff -r "$out" "$KORVANTIS_SOURCE_DIR/samples" --exclude=korvanti.99p -q; then
  echo "FAIL: samples/ differs from its art; run make_icons tools/icon_art samples" >&2
  exit 1
fi
count=0
while IFS= read -r -d '' icon; do
  [ "$(stat -c %s "$icon")" -eq 766 ] || { echo "FAIL: $icon is not 766 bytes" >&2; exit 1; }
  [ "$(identify -format '%w %h' "$icon")" = "32 32" ] || { echo "FAIL: $icon" >&2; exit 1; }
  count=$((count + 1))
done < <(find "$KORVANTIS_SOURCE_DIR/samples" -iname '*.ico' -print0)
[ "$count" -ge 40 ] || { echo "FAIL: only $count sample icons" >&2; exit 1; }
echo "samples_test: ok ($count icons)"
