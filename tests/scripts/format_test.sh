#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every C++ file of the tree is formatted as the repository's .clang-format says.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
cd "$KORVANTIS_SOURCE_DIR"
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null ||
  find src tests tools bench examples -name '*.cpp' -o -name '*.h')
[ "${#files[@]}" -gt 100 ] || fail "only ${#files[@]} C++ files found"
if ! out=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
  echo "$out" | grep -E "^[^ ].*: (error|warning):" | head -20 >&2
  fail "not formatted; run clang-format -i on the files named above"
fi
echo "$test_name: ok (${#files[@]} files)"
