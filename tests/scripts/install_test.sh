#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A packager's install puts the programs, the desktop entry, the icons, the AppStream metadata,
# the man pages, the samples and the documents where a desktop and a distribution look for
# them; the icons are the art scaled by whole factors, never smoothed, on a transparent ground;
# the README's pictures lie beside it.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
prefix=$scratch
cmake --install "$KORVANTIS_BUILD_DIR" --prefix "$prefix" >/dev/null

for file in bin/korvantis bin/korvantis-convert share/applications/korvantis.desktop \
  share/metainfo/org.korvantis.korvantis.metainfo.xml share/man/man1/korvantis.1.gz \
  share/man/man1/korvantis-convert.1.gz share/doc/korvantis/README.md \
  share/doc/korvantis/LICENSE share/doc/korvantis/CHANGELOG.md \
  share/korvantis/samples/FLOWER.ICO share/korvantis/samples/korvanti.99p \
  "share/korvantis/samples/meer/My Favourite Icon.ico"; do
  [ -e "$prefix/$file" ] || fail "$file was not installed"
done
for program in korvantis korvantis-convert; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done
[ "$(find "$KORVANTIS_SOURCE_DIR/samples" -type f | wc -l)" -eq \
  "$(find "$prefix/share/korvantis/samples" -type f | wc -l)" ] || fail "not every sample was installed"

while read -r picture; do
  [ -f "$prefix/share/doc/korvantis/$picture" ] || fail "the README shows $picture, not installed"
done < <(grep -o '(docs/[^)]*)' "$KORVANTIS_SOURCE_DIR/README.md" | tr -d '()' | sort -u)

entry="$prefix/share/applications/korvantis.desktop"
grep -qx 'Exec=korvantis %f' "$entry" || fail "the desktop entry does not start korvantis %f"
grep -qx 'MimeType=image/vnd.microsoft.icon;image/x-icon;' "$entry" ||
  fail "the desktop entry does not take icons"

icon() { echo "$prefix/share/icons/hicolor/$1x$1/apps/korvantis.png"; }
for size in 16 32 48 64 128 256; do
  [ "$(identify -format '%w %h' "$(icon "$size")")" = "$size $size" ] || fail "icon $size"
done
# Same pixels as the smaller one scaled up by pixel replication: 32 x 2, 4 and 8, and 16 x 3.
same_as_scaled() {
  local from=$1 factor=$2 to=$3 differ
  convert "$(icon "$from")" -scale "$((factor * 100))%" "$prefix/scaled.png"
  differ=$(compare -metric AE "$prefix/scaled.png" "$(icon "$to")" null: 2>&1) || true
  [ "$differ" = 0 ] || fail "icon $to is not icon $from times $factor ($differ pixels differ)"
}
same_as_scaled 32 2 64
same_as_scaled 32 4 128
same_as_scaled 32 8 256
same_as_scaled 16 3 48
# The ground is transparent at every size: at 32 pixels every 0 of the art (all of them lie
# outside the star), scaled with the rest; the brown outline is kept, opaque, at every size.
ground=$(grep -o 0 "$KORVANTIS_SOURCE_DIR/tools/icon_art/star.txt" | wc -l)
count() { convert "$1" -background '#ff00ff' -flatten -fill black +opaque "$2" -fill white -opaque "$2" \
  -format '%[fx:round(mean*w*h)]' info:; }
for size in 16 32 48 64 128 256; do
  [ "$(convert "$(icon "$size")" -format '%[pixel:p{0,0}]' info:)" = "srgba(0,0,0,0)" ] ||
    fail "icon $size: its corner is not transparent"
  [ "$(count "$(icon "$size")" '#aa5500')" -gt "$size" ] || fail "icon $size lost the star's outline"
done
for size in 32 64 128 256; do
  expected=$((ground * size * size / 1024))
  transparent=$(count "$(icon "$size")" '#ff00ff')
  [ "$transparent" = "$expected" ] || fail "icon $size: $transparent transparent pixels, not $expected"
done
colours=$(convert "$(icon 16)" "$(icon 32)" -append -unique-colors txt:- | grep -c '^[0-9]')
[ "$colours" -le 16 ] || fail "the icons hold $colours colours, more than the screen's 16"
echo "$test_name: ok"
