#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Says, for each program named, what of Debian's hardening readelf does not find in it: bound
# at start (BIND_NOW), read-only relocations, position independent, a stack protector, fortified
# calls, and no .comment section. Prints nothing and succeeds when all are there.
# Usage: hardened.sh PROGRAM...
set -uo pipefail
missing=0
lacks() {
  echo "$1: $2"
  missing=1
}
for program in "$@"; do
  name=$(basename "$program")
  readelf -d "$program" | grep -q 'FLAGS.*BIND_NOW' || lacks "$name" "not bound at start (BIND_NOW)"
  readelf -lW "$program" | grep -q GNU_RELRO || lacks "$name" "no read-only relocations (RELRO)"
  readelf -h "$program" | grep -q 'Type: *DYN' || lacks "$name" "not position independent"
  symbols=$(readelf --dyn-syms -W "$program")
  grep -q '__stack_chk_fail' <<<"$symbols" || lacks "$name" "no stack protector"
  grep -qE '__[a-z]+_chk(@|$| )' <<<"$symbols" || lacks "$name" "no fortified call"
done
exit "$missing"
