#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every C++ file of the tree is formatted as the repository's .clang-format says.
set -euo pipefail
cd "$KORVANTIS_SOURCE_DIR"
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null ||
  find src tests tools bench examples -name '*.cpp' -o -name '*.h')
[ "${#files[@]}" -gt 100 ] || { echo "FAIL: only ${#files[@]} C++ files found" >&2; exit 1; }
if ! out=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
  echo "$out" | grep -E "^[^ ].*: (error|warning):" | head -20 >&2
  echo "FAIL: not formatted; run clang-format -i on the files named above" >&2
  exit 1
fi
echo "format_test: ok (${#files[@]} files)"
