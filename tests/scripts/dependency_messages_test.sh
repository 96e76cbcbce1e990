#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# When CMake cannot find a dependency, its message names the Debian package to install.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

# Configures a fresh tree with one dependency hidden; it must stop and name PACKAGE.
expect_package() {
  local package=$1
  shift
  local dir="$scratch/$package"
  if env "$@" -DKORVANTIS_TESTS=ON >"$dir.log" 2>&1; then
    fail "the configure went on without what $package provides"
  fi
  tr -s " \n" "  " <"$dir.log" | grep -q "apt-get install $package" || fail "no word of $package: $(cat "$dir.log")"
  echo "missing $package: named"
}
configure() { echo cmake -S "$KORVANTIS_SOURCE_DIR" -B "$scratch/$1"; }

# shellcheck disable=SC2046  # the configure command's words
{
  expect_package pkg-config $(configure a) -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON
  expect_package libsdl2-dev PKG_CONFIG_LIBDIR="$scratch/none" PKG_CONFIG_PATH= $(configure b)
  expect_package libpng-dev $(configure c) -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON
  expect_package libcli11-dev $(configure d) -DCMAKE_DISABLE_FIND_PACKAGE_CLI11=ON
  expect_package "libgtest-dev libgmock-dev" $(configure e) -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
}
echo "$test_name: ok"
