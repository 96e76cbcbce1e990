#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The include check passes on the tree as it is, and fails, naming the file and both layers, on
# a copy with an include planted up a layer or from one host into another.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
check="$KORVANTIS_SOURCE_DIR/cmake/check_includes.cmake"
work=$scratch

cmake -DSOURCE_DIR="$KORVANTIS_SOURCE_DIR" -P "$check" >/dev/null || fail "the check fails on the tree itself"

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
  grep -q "#include \"$include\"" "$work/tree/$file" || fail "no include planted in $file"
  if out=$(cmake -DSOURCE_DIR="$work/tree" -P "$check" 2>&1); then
    fail "$include in $file passed the check"
  fi
  grep -qF "$expected" <<<"$out" || fail "for $include in $file the check said: $out"
done
echo "$test_name: ok (${#cases[@]} planted includes caught)"
