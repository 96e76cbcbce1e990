#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows host on a real window: the tests of korvantis_windows_tests.exe that need a desktop
# (WindowsHostLive), run under wine in a private X server with no window manager. The plain run
# of that program (windows.windows) skips them.
set -euo pipefail
: "${KORVANTIS_WINDOWS_DIR:?the Windows build}"
: "${KORVANTIS_WINE:?the wine wrapper}"
tests=$KORVANTIS_WINDOWS_DIR/tests/korvantis_windows_tests.exe
if [ ! -f "$tests" ]; then
  echo "SKIP: no $tests: the Windows host is not built yet"
  exit 77
fi
# The kit's X server; the program it would start is wine's wrapper.
KORVANTIS_BIN=$KORVANTIS_WINE
# shellcheck source-path=SCRIPTDIR/../e2e source=lib.sh
source "$(dirname "$0")/../e2e/lib.sh"
e2e_start_x

# Its output to a file: a wine process that the run starts and that outlives it (the desktop)
# would otherwise hold the test's pipe open.
if ! KORVANTIS_WINDOW_TESTS=1 "$KORVANTIS_WINE" "$tests" --gtest_filter='WindowsHostLive.*' \
  --gtest_brief=1 </dev/null >"$E2E_TMP/run.log" 2>&1; then
  cat "$E2E_TMP/run.log"
  e2e_fail "the Windows host's window tests failed under wine"
fi
grep -q '^\[  PASSED  \] [1-9]' "$E2E_TMP/run.log" || {
  cat "$E2E_TMP/run.log"
  e2e_fail "no window test passed"
}
if grep -q '^\[  SKIPPED \]' "$E2E_TMP/run.log"; then
  cat "$E2E_TMP/run.log"
  e2e_fail "window tests were skipped although a display was given"
fi
# What a test could not check on this desktop, it says.
grep -h 'not checked' "$E2E_TMP/run.log" || true
echo "the Windows host's window tests: $(grep '^\[  PASSED  \]' "$E2E_TMP/run.log")"
