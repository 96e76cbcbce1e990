#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The sample icons in samples/ are what the icon maker makes of their text art, and each is a
# 766-byte icon that ImageMagick reads as 32 x 32.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
out=$scratch
"$KORVANTIS_BUILD_DIR/make_icons" "$KORVANTIS_SOURCE_DIR/tools/icon_art" "$out" >/dev/null
if ! diff -r "$out" "$KORVANTIS_SOURCE_DIR/samples" --exclude=korvanti.99p -q; then
  fail "samples/ differs from its art; run make_icons tools/icon_art samples"
fi
count=0
while IFS= read -r -d '' icon; do
  [ "$(stat -c %s "$icon")" -eq 766 ] || fail "$icon is not 766 bytes"
  [ "$(identify -format '%w %h' "$icon")" = "32 32" ] || fail "$icon"
  count=$((count + 1))
done < <(find "$KORVANTIS_SOURCE_DIR/samples" -iname '*.ico' -print0)
[ "$count" -ge 40 ] || fail "only $count sample icons"
echo "$test_name: ok ($count icons)"
