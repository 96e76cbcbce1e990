#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed type for image blocks and its thumbnailer, in a scratch XDG_DATA_HOME as a
# user's desktop would hold them: update-mime-database takes the type; xdg-mime names it for
# .64P files in any case and for an image block under another name, but not for the bitmap
# beside it; the thumbnailer entry's own command makes a PNG of the asked size that is the
# picture scaled without smoothing, and refuses what is no image block, writing nothing.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
for tool in update-mime-database xdg-mime gio identify convert compare; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/bootstrap test installs it)"
done
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
root=$scratch/root
DESTDIR=$root cmake --install "$KORVANTIS_BUILD_DIR" >/dev/null
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$KORVANTIS_BUILD_DIR/CMakeCache.txt")
share=$root$prefix/share
types=$share/mime/packages/korvantis.xml
entry=$share/thumbnailers/korvantis.thumbnailer
[ -f "$types" ] || fail "no MIME type installed at share/mime/packages/korvantis.xml"
[ -f "$entry" ] || fail "no thumbnailer entry installed at share/thumbnailers"

files=$scratch/files
mkdir -p "$files"
(cd "$files" && "$root$prefix/bin/korvantis-convert" -q "$KORVANTIS_SOURCE_DIR/samples/FLOWER.ICO" &&
  "$root$prefix/bin/korvantis-convert" -q --format png "$KORVANTIS_SOURCE_DIR/samples/FLOWER.ICO")
cp "$files/x_FLOWER.64P" "$files/x_flower.64p"
cp "$files/x_FLOWER.64P" "$files/flower-block"

# A user's own data folder, the system's after it, as a desktop session has them.
export XDG_DATA_HOME=$scratch/data XDG_DATA_DIRS=/usr/local/share:/usr/share
mkdir -p "$XDG_DATA_HOME/mime/packages"
cp "$types" "$XDG_DATA_HOME/mime/packages/"
update-mime-database "$XDG_DATA_HOME/mime" || fail "update-mime-database refuses korvantis.xml"
# Generic desktops answer with file(1), which knows nothing of the database; GNOME's answer
# comes from the shared MIME database through gio.
type_of() { XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$1"; }
for file in x_FLOWER.64P x_flower.64p flower-block; do
  got=$(type_of "$files/$file")
  [ "$got" = image/x-korvantis-64p ] || fail "xdg-mime calls $file $got"
done
got=$(type_of "$files/x_FLOWER.bmp")
[ "$got" = image/bmp ] || fail "xdg-mime calls x_FLOWER.bmp $got"

grep -qx 'MimeType=image/x-korvantis-64p;' "$entry" || fail "the thumbnailer takes no image blocks"
tryexec=$(sed -n 's/^TryExec=//p' "$entry")
[ -x "$root$tryexec" ] || fail "the thumbnailer's TryExec $tryexec was not installed"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
# The entry's command with the file manager's %s, %i and %o filled in, run from the install.
thumbnail() {
  local words=() word
  read -ra words <<<"$exec_line"
  words[0]=$root${words[0]}
  for i in "${!words[@]}"; do
    word=${words[i]}
    word=${word//%s/$1}
    word=${word//%i/$2}
    word=${word//%o/$3}
    words[i]=$word
  done
  "${words[@]}"
}
same_pixels() {
  local differ
  differ=$(compare -metric AE "$1" "$2" null: 2>&1) || true
  [ "$differ" = 0 ] || fail "$3 ($differ pixels differ)"
}
for size in 64 128 256; do
  thumbnail "$size" "$files/x_FLOWER.64P" "$scratch/thumb$size.png" ||
    fail "the thumbnailer failed at $size"
  [ "$(identify -format '%w %h' "$scratch/thumb$size.png")" = "$size $size" ] ||
    fail "a thumbnail of $size is $(identify -format '%w x %h' "$scratch/thumb$size.png")"
  convert "$files/x_FLOWER.png" -scale "$((size * 100 / 64))%" "$scratch/scaled$size.png"
  same_pixels "$scratch/scaled$size.png" "$scratch/thumb$size.png" \
    "the $size-pixel thumbnail is not the picture scaled up without smoothing"
done
# An uneven size keeps to the picture's colours: no pixel is a mix of two.
thumbnail 100 "$files/x_FLOWER.64P" "$scratch/thumb100.png" || fail "the thumbnailer failed at 100"
[ "$(identify -format '%w %h' "$scratch/thumb100.png")" = "100 100" ] || fail "a thumbnail of 100"
colours() { convert "$1" -unique-colors txt:- | grep -o '#[0-9A-F]\{6\}' | sort -u; }
extra=$(comm -23 <(colours "$scratch/thumb100.png") <(colours "$files/x_FLOWER.png"))
[ -z "$extra" ] || fail "the 100-pixel thumbnail has colours the picture has not: $extra"

head -c 1000 "$files/x_FLOWER.64P" >"$files/short.64P"
status=0
said=$(thumbnail 128 "$files/short.64P" "$scratch/short.png" 2>&1) || status=$?
[ "$status" = 1 ] || fail "a short file gave status $status"
[[ $said == *"short.64P: a 64 × 64 image block cut short: 1000 bytes of 2054"* ]] ||
  fail "a short file said: $said"
[ ! -e "$scratch/short.png" ] || fail "a thumbnail was written for a short file"
status=0
thumbnail 0 "$files/x_FLOWER.64P" "$scratch/zero.png" 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "a size of 0 gave status $status"
[ ! -e "$scratch/zero.png" ] || fail "a thumbnail was written for a size of 0"
echo "$test_name: ok"
