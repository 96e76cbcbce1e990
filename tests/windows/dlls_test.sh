#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every .exe of the Windows build is linked static: it needs none but Windows' own DLLs, so the
# zip's programs run on a Windows that has nothing else installed.
set -euo pipefail
: "${KORVANTIS_WINDOWS_DIR:?the Windows build}"
objdump=x86_64-w64-mingw32-objdump
command -v "$objdump" >/dev/null || { echo "SKIP: no $objdump (scripts/bootstrap windows)"; exit 77; }
# The system's DLLs the programs may import.
allowed='^(kernel32|user32|gdi32|msvcrt|advapi32|shell32|ole32|oleaut32|comctl32|comdlg32|uuid|winmm|imm32|version|shlwapi|ws2_32|dwmapi|uxtheme|bcrypt|setupapi|cfgmgr32|ntdll|userenv|shcore|gdiplus|msimg32)\.dll$'
mapfile -t programs < <(find "$KORVANTIS_WINDOWS_DIR" -name '*.exe' -not -path '*/wine/*' \
  -not -path '*/CMakeFiles/*' -not -path '*/zip/*' | sort)
[ ${#programs[@]} -gt 0 ] || { echo "FAIL: no .exe in $KORVANTIS_WINDOWS_DIR" >&2; exit 1; }
bad=0
for program in "${programs[@]}"; do
  while read -r dll; do
    if ! grep -qiE "$allowed" <<<"$dll"; then
      echo "FAIL: ${program#"$KORVANTIS_WINDOWS_DIR"/} needs $dll, which Windows does not have" >&2
      bad=1
    fi
  done < <("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
done
[ $bad -eq 0 ] || exit 1
echo "dlls_test: ok (${#programs[@]} programs, Windows' own DLLs only)"
