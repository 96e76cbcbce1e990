#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/bootstrap installs only what is missing from the tiers asked for, nothing at all when
# every package is there or when there is no apt-get, and then says what the build needs.
# apt-get, dpkg-query and sudo are stand-ins here that write down how they were called.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
bootstrap="$KORVANTIS_SOURCE_DIR/scripts/bootstrap"
packages() { grep -v -E '^\s*(#|$)' "$KORVANTIS_SOURCE_DIR/scripts/packages/$1.txt"; }

# A PATH with the shell's tools and nothing of Debian's package tools.
bare="$scratch/bare"
mkdir -p "$bare"
for tool in bash env grep dirname id cat; do ln -s "$(command -v "$tool")" "$bare/$tool"; done
# The same with stand-ins: dpkg-query says installed for every package not in $scratch/missing.
tools="$scratch/tools"
cp -a "$bare" "$tools"
cat >"$tools/dpkg-query" <<'STUB'
#!/bin/bash
package=${!#}
grep -qx "$package" "$SCRATCH/missing" 2>/dev/null || printf 'install ok installed'
STUB
cat >"$tools/apt-get" <<'STUB'
#!/bin/bash
echo "apt-get $*" >>"$SCRATCH/calls"
STUB
cat >"$tools/sudo" <<'STUB'
#!/bin/bash
"$@"
STUB
chmod +x "$tools/dpkg-query" "$tools/apt-get" "$tools/sudo"
export SCRATCH=$scratch

run() {
  local path=$1
  shift
  rm -f "$scratch/calls"
  PATH=$path bash "$bootstrap" "$@" >"$scratch/out" 2>&1
}

: >"$scratch/missing"
run "$tools" build test || fail "everything there: $(cat "$scratch/out")"
[ ! -e "$scratch/calls" ] || fail "apt-get ran with everything there: $(cat "$scratch/calls")"
[ ! -s "$scratch/out" ] || fail "everything there, but it said '$(cat "$scratch/out")'"
echo "everything there: nothing installed, nothing said"

# One package of each tier missing: make run's tier installs only its own.
build_one=$(packages build | tail -n1)
test_one=$(packages test | tail -n1)
printf '%s\n' "$build_one" "$test_one" >"$scratch/missing"
run "$tools" build || fail "build: $(cat "$scratch/out")"
grep -qx "apt-get install -y -qq --no-install-recommends $build_one" "$scratch/calls" ||
  fail "build tier installed: $(cat "$scratch/calls")"
run "$tools" build test || fail "build test: $(cat "$scratch/out")"
grep -qx "apt-get install -y -qq --no-install-recommends $build_one $test_one" "$scratch/calls" ||
  fail "build and test tiers installed: $(cat "$scratch/calls")"
grep -qF "installing $build_one $test_one" "$scratch/out" || fail "it did not say what it installs"
echo "missing packages: only those installed, for the tiers asked for"

run "$bare" build test || fail "no apt-get: $(cat "$scratch/out")"
grep -qF "nothing is installed" "$scratch/out" || fail "no apt-get: '$(cat "$scratch/out")'"
for package in $(packages build) $(packages test); do
  grep -qw -e "$package" "$scratch/out" || fail "no apt-get: $package not named"
done
echo "no apt-get: nothing installed, every package named"

if run "$tools" nonsense; then fail "an unknown tier was accepted"; fi
grep -qF "no package list 'nonsense'" "$scratch/out" || fail "unknown tier: $(cat "$scratch/out")"
echo "$test_name: ok"
