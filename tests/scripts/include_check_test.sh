#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The include check passes on the tree as it is, and fails, naming the file and both layers, on
# a copy with an include planted up a layer or from one host into another.
set -euo pipefail
check="$KORVANTIS_SOURCE_DIR/cmake/check_includes.cmake"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -DSOURCE_DIR="$KORVANTIS_SOURCE_DIR" -P "$check" >/dev/null ||
  { echo "FAIL: the check fails on the tree itself" >&2; exit 1; }

# Each case: the file that gets the include, the include, and what the message must name.
cases=(
  "src/toolkit/drawing.cpp|shell/control_panel.h|toolkit/drawing.cpp: includes \"shell/control_panel.h\" of layer shell, which toolkit may not use"
  "src/hosts/sdl/sdl_host.cpp|hosts/headless/headless_host.h|of layer headless, which sdl may not use"
  "src/formats/bitmap_file.cpp|platform/machine.h|of layer platform, which formats may not use"
  "src/formats/bitmap_file.h|formats/png/icon_file.h|of layer formats_png, which formats may not use"
  "src/convert/converter.cpp|platform/dos/dos.h|of layer platform, which convert may not use"
  "src/platform/graph/lines.cpp|hosts/common/frame_paint.h|of layer hosts_common, which platform may not use"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r file include expected <<<"$entry"
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  cp -r "$KORVANTIS_SOURCE_DIR/src" "$work/tree/src"
  sed -i "0,/^#include \"/s||#include \"$include\"\n&|" "$work/tree/$file"
  grep -q "#include \"$include\"" "$work/tree/$file" || { echo "FAIL: no include planted in $file" >&2; exit 1; }
  if out=$(cmake -DSOURCE_DIR="$work/tree" -P "$check" 2>&1); then
    echo "FAIL: $include in $file passed the check" >&2
    exit 1
  fi
  grep -qF "$expected" <<<"$out" || { echo "FAIL: for $include in $file the check said: $out" >&2; exit 1; }
done
echo "include_check_test: ok (${#cases[@]} planted includes caught)"
