#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Says, for each program named, what of Debian's hardening readelf does not find in it: bound
# at start (BIND_NOW), read-only relocations, position independent, a stack protector, fortified
# calls. Prints nothing and succeeds when all are there. A program given after --unfortifiable
# is not asked for fortified calls: it has none for the compiler to check (no C library call
# whose buffer size it knows), though built with the same flags.
# Usage: hardened.sh PROGRAM... [--unfortifiable PROGRAM...]
set -uo pipefail
missing=0
lacks() {
  echo "$1: $2"
  missing=1
}
fortifiable=1
for program in "$@"; do
  if [ "$program" = --unfortifiable ]; then
    fortifiable=0
    continue
  fi
  name=$(basename "$program")
  readelf -d "$program" | grep -q 'FLAGS.*BIND_NOW' || lacks "$name" "not bound at start (BIND_NOW)"
  readelf -lW "$program" | grep -q GNU_RELRO || lacks "$name" "no read-only relocations (RELRO)"
  readelf -h "$program" | grep -q 'Type: *DYN' || lacks "$name" "not position independent"
  symbols=$(readelf --dyn-syms -W "$program")
  grep -q '__stack_chk_fail' <<<"$symbols" || lacks "$name" "no stack protector"
  if [ "$fortifiable" = 1 ]; then
    grep -qE '__[a-z]+_chk(@|$| )' <<<"$symbols" || lacks "$name" "no fortified call"
  fi
done
exit "$missing"
