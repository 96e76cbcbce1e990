#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The optimised CMake build (make test's g++ Release build in KORVANTIS_RELEASE_DIR) is hardened
# by its own flags, as the Debian package is by Debian's.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
release=${KORVANTIS_RELEASE_DIR:-}
if [ -z "$release" ] || [ ! -x "$release/korvantis" ]; then
  echo "SKIP: no optimised build here (make test builds one in build-gcc)"
  exit 77
fi
lacking=$(bash "$(dirname "$0")/hardened.sh" "$release/korvantis" "$release/korvantis-convert" \
  --unfortifiable "$release/korvantis-thumbnailer") || fail "$lacking"
echo "$test_name: ok"
