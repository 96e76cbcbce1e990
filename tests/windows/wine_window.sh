# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# What the tests of korvantis.exe's window begin with, sourced first thing: the end-to-end kit
# (tests/e2e/lib.sh) and the road's steps (tests/e2e/road.sh) set to run it under wine, given
# the Windows build (KORVANTIS_WINDOWS_DIR) and the wrapper that runs its programs
# (KORVANTIS_WINE). Without korvantis.exe the test is skipped (status 77).
#
#   exe       korvantis.exe, for e2e_start DIR -- "$exe"; KORVANTIS_BIN is the wrapper
#   linux_bin the Linux build's program, which KORVANTIS_BIN named before

set -euo pipefail
: "${KORVANTIS_WINDOWS_DIR:?the Windows build}"
: "${KORVANTIS_WINE:?the wine wrapper}"
exe=$KORVANTIS_WINDOWS_DIR/korvantis.exe
if [ ! -f "$exe" ]; then
  echo "SKIP: no korvantis.exe in $KORVANTIS_WINDOWS_DIR"
  exit 77
fi
# Artifacts in a folder of the test's own: the Linux road's script has the same name.
: "${E2E_NAME:=windows_$(basename "$0" _test.sh)}"
export E2E_NAME
# Wine keeps the Unix current folder whatever the program sets, so /proc tells nothing.
export ROAD_CWD_CHECK=0
# shellcheck source-path=SCRIPTDIR/../e2e source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
# shellcheck source-path=SCRIPTDIR/../e2e source=road.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/road.sh"
# shellcheck disable=SC2034  # for the scripts that source this
linux_bin=$KORVANTIS_BIN
KORVANTIS_BIN=$KORVANTIS_WINE
