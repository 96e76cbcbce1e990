#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The windows tests' fixture (tests/windows/CMakeLists.txt):
#   wine_prefix.sh start   makes the Windows build's wine prefix (KORVANTIS_WINDOWS_DIR/wine) if
#                          it is not there yet, and starts a wineserver that stays up (-p), so
#                          each test's wine process does not start one of its own
#                          and wine's desktop on an X server of its own
#   wine_prefix.sh stop    ends that wineserver (-k) and that X server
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

# Wine's desktop, which every program of the prefix shares, takes its graphics driver from the
# display of the program that starts it. Started by a test program that has no display, it can
# open no window for any later program (error 1400), so the window tests would pass or fail by
# which test came first. It is started here instead, on an X server of the fixture's own that
# lives until stop; the window tests still show their windows on X servers of their own.
desktop_x=$KORVANTIS_WINDOWS_DIR/wine-desktop-x

stop_desktop_x() {
  if [ -f "$desktop_x/pid" ]; then
    local pid
    pid=$(cat "$desktop_x/pid")
    if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ]; then kill "$pid" 2>/dev/null || true; fi
  fi
  rm -rf "$desktop_x"
}

start_desktop_x() {
  mkdir -p "$desktop_x"
  local cookie
  cookie=$(mcookie)
  xauth -q -f "$desktop_x/server.auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null
  # -noreset: the server would reset when its last client left, and the desktop is its client.
  # Started in the background from within, so that no process of this script waits on it
  # with the test's output pipe open.
  detached bash -c 'Xvfb -displayfd 3 -auth "$1/server.auth" -screen 0 1920x1080x24 \
    -nolisten tcp -noreset 3>"$1/display" & echo $! >"$1/pid"' xvfb "$desktop_x"
  local tries=0
  until grep -q '^[0-9]' "$desktop_x/display" 2>/dev/null; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ]; then
      echo "FAIL: the X server for wine's desktop gave no display number in 10 s" >&2
      exit 1
    fi
    sleep 0.05
  done
  DISPLAY=":$(head -n1 "$desktop_x/display")"
  XAUTHORITY=$desktop_x/client.auth
  export DISPLAY XAUTHORITY
  touch "$XAUTHORITY"
  xauth -q add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"
}

case ${1:-} in
  start)
    # A wineserver left over from a run that was stopped would refuse -p: it goes first, and
    # the X server of its desktop with it.
    detached "$wineserver" -k || true
    detached "$wineserver" -w || true
    stop_desktop_x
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
    # The server, then wine's own services and its desktop, which its first program starts, so
    # that no test's wine process starts them with its output pipe.
    detached "$wineserver" -p
    start_desktop_x
    detached "$KORVANTIS_WINE" wineboot
    echo "wine prefix $WINEPREFIX ready, wineserver running"
    ;;
  stop)
    detached "$wineserver" -k || true
    stop_desktop_x
    echo "wineserver of $WINEPREFIX ended"
    ;;
  *)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
