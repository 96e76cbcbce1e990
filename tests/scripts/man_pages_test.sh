#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Both man pages as the build makes them: no warning from mandoc's checker (a date it cannot
# parse is one), dated by the version's release, and naming every option the help gives.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
command -v mandoc >/dev/null || fail "mandoc is missing (scripts/bootstrap test installs it)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
pages=$KORVANTIS_BUILD_DIR/packaging
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$KORVANTIS_BUILD_DIR/CMakeCache.txt")
released=$(sed -n "s/^## \[$version\] - \([0-9-]*\)\$/\1/p" "$KORVANTIS_SOURCE_DIR/CHANGELOG.md")
[ -n "$released" ] || fail "no release date for $version in CHANGELOG.md"
for page in korvantis korvantis-convert; do
  mandoc -Tlint -W warning "$pages/$page.1" || fail "mandoc finds fault with $page.1"
  sed -n 2p "$pages/$page.1" | grep -qF " 1 \"$released\" \"korvantis $version\"" ||
    fail "$page.1 is not dated $released: $(sed -n 2p "$pages/$page.1")"
  text=$(MANWIDTH=80 man -l "$pages/$page.1" 2>/dev/null)
  for option in $("$KORVANTIS_BUILD_DIR/$page" --help | grep -oE '(^|[ ,])--?[a-z]+' |
    tr -d ' ,' | sort -u); do
    grep -qE -- "(^|[^-a-z])$option([^-a-z]|$)" <<<"$text" || fail "$page.1 says nothing of $option"
  done
done
echo "$test_name: ok"
