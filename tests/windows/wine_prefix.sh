#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The windows tests' fixture (tests/windows/CMakeLists.txt):
#   wine_prefix.sh start   makes the Windows build's wine prefix (KORVANTIS_WINDOWS_DIR/wine) if
#                          it is not there yet, and starts a wineserver that stays up (-p), so
#                          each test's wine process does not start one of its own
#   wine_prefix.sh stop    ends that wineserver (-k)
set -euo pipefail
: "${KORVANTIS_WINDOWS_DIR:?the Windows build}"
: "${KORVANTIS_WINE:?the wine wrapper}"
export WINEPREFIX=$KORVANTIS_WINDOWS_DIR/wine WINEDEBUG=-all WINEARCH=win64
wineserver=${KORVANTIS_WINESERVER:-wineserver}

# Runs a command with no standard streams and no other inherited file descriptor: the
# wineserver and the services wine starts with its first program (services.exe, winedevice,
# rpcss ...) stay up past this script, and ctest waits until every copy of a test's output
# pipe is closed.
detached() {
  (
    for fd in /proc/$BASHPID/fd/*; do
      fd=${fd##*/}
      [ "$fd" -gt 2 ] 2>/dev/null && eval "exec $fd>&-"
    done
    exec "$@"
  ) </dev/null >/dev/null 2>&1
}

case ${1:-} in
  start)
    # A wineserver left over from a run that was stopped would refuse -p: it goes first.
    detached "$wineserver" -k || true
    detached "$wineserver" -w || true
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "making the wine prefix $WINEPREFIX"
      rm -rf "$WINEPREFIX"
      # wineboot prints what it sets up; only a failure is shown.
      if ! "$KORVANTIS_WINE" wineboot --init >"$KORVANTIS_WINDOWS_DIR/wineboot.log" 2>&1; then
        cat "$KORVANTIS_WINDOWS_DIR/wineboot.log" >&2
        echo "FAIL: wineboot could not make $WINEPREFIX" >&2
        exit 1
      fi
      "$wineserver" -w
    fi
    # The server, then wine's own services, which its first program starts, so that no test's
    # wine process starts them with its output pipe.
    detached "$wineserver" -p
    detached "$KORVANTIS_WINE" wineboot
    echo "wine prefix $WINEPREFIX ready, wineserver running"
    ;;
  stop)
    detached "$wineserver" -k || true
    echo "wineserver of $WINEPREFIX ended"
    ;;
  *)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
