#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A packager's install puts the programs, the desktop entry, the icon, the man pages and the
# README where a desktop finds them.
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$KORVANTIS_BUILD_DIR" --prefix "$prefix" >/dev/null
for file in bin/korvantis bin/korvantis-convert share/applications/korvantis.desktop \
  share/icons/hicolor/64x64/apps/korvantis.png share/man/man1/korvantis.1 \
  share/man/man1/korvantis-convert.1 share/doc/korvantis/README.md; do
  [ -e "$prefix/$file" ] || { echo "FAIL: $file was not installed" >&2; exit 1; }
done
[ -x "$prefix/bin/korvantis" ] || { echo "FAIL: bin/korvantis is not executable" >&2; exit 1; }
grep -q '^Exec=korvantis$' "$prefix/share/applications/korvantis.desktop" ||
  { echo "FAIL: the desktop entry does not start korvantis" >&2; exit 1; }
echo "install_test: ok"
