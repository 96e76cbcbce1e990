# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# What every tests/scripts/*_test.sh begins with, sourced first thing:
#
#   strict mode       set -euo pipefail
#   fail MESSAGE...   "FAIL: MESSAGE" on stderr, and the test ends with status 1
#   scratch           a fresh folder of the test's own, removed however the test ends
#   test_name         the script's name without .sh, for its closing "ok" line
#   source_dir, build the tree and the build CTest gives (KORVANTIS_SOURCE_DIR and
#                     KORVANTIS_BUILD_DIR; by hand they default to this tree and its build/)

set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# shellcheck disable=SC2034  # for the scripts that source this
test_name=$(basename "$0" .sh)
: "${KORVANTIS_SOURCE_DIR:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
: "${KORVANTIS_BUILD_DIR:=$KORVANTIS_SOURCE_DIR/build}"
# shellcheck disable=SC2034
source_dir=$KORVANTIS_SOURCE_DIR
# shellcheck disable=SC2034
build=$KORVANTIS_BUILD_DIR

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
