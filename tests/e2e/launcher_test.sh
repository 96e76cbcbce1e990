#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The command line of the desktop program: -h, --help and --version answer on stdout with exit 0
# and never open a window, with a display or without; a folder, or a file in one, becomes the
# folder the program starts in; a name that is nothing, and any other argument, is one line on
# stderr and exit 2, before any window could open.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$KORVANTIS_BUILD_DIR/CMakeCache.txt")
[ -n "$version" ] || e2e_fail "no project version in $KORVANTIS_BUILD_DIR/CMakeCache.txt"

run_dir="$E2E_TMP/run"
icons="$E2E_TMP/my icons"
mkdir -p "$run_dir" "$icons"
cp "$KORVANTIS_SOURCE_DIR/samples/FLOWER.ICO" "$icons/"
cp "$KORVANTIS_SOURCE_DIR/samples/FLOWER.ICO" "$run_dir/-dash.ico"
ln -s "$E2E_TMP/gone" "$run_dir/dangling.ico"

# Runs the program with ARGs in the run folder; it must end within 10 s with CODE.
expect_exit() {
  local what=$1 code=$2
  shift 2
  e2e_start "$run_dir" -- "$@"
  local got
  got=$(e2e_wait_exit 10) || e2e_fail "$what: did not end"
  [ "$got" = "$code" ] || e2e_fail "$what: exit $got, not $code (stderr: $(e2e_stderr))"
}

expect_answer() {
  local what=$1
  shift
  expect_exit "$what" 0 "$@"
  [ ! -s "$E2E_TMP/stderr" ] || e2e_fail "$what: stderr was '$(e2e_stderr)'"
}

check_answers() {
  local where=$1
  expect_answer "--version $where" --version
  [ "$(e2e_stdout)" = "korvantis $version" ] || e2e_fail "--version printed '$(e2e_stdout)'"
  expect_answer "--help $where" --help
  e2e_stdout | head -n1 | grep -q '^usage: korvantis ' || e2e_fail "--help: '$(e2e_stdout)'"
  for word in FOLDER FILE.ICO "-h, --help" --version; do
    e2e_stdout | grep -q -e "^  $word " || e2e_fail "--help says nothing of $word"
  done
  local wide
  wide=$(e2e_stdout | awk 'length > 80' | head -n1)
  [ -z "$wide" ] || e2e_fail "--help has a line over 80 columns: '$wide'"
  local help
  help=$(e2e_stdout)
  expect_answer "-h $where" -h
  [ "$(e2e_stdout)" = "$help" ] || e2e_fail "-h printed '$(e2e_stdout)', not the help"
  echo "-h, --help and --version $where: exit 0"
}

# Each refusal: exit 2, one line on stderr that says what was wrong, nothing on stdout.
check_refusal() {
  local what=$1 expect=$2
  shift 2
  expect_exit "$what" 2 "$@"
  [ "$(wc -l <"$E2E_TMP/stderr")" -eq 1 ] || e2e_fail "$what: stderr is not one line: $(e2e_stderr)"
  case "$(e2e_stderr)" in
    "korvantis: "*"$expect"*) ;;
    *) e2e_fail "$what: stderr '$(e2e_stderr)'" ;;
  esac
  [ ! -s "$E2E_TMP/stdout" ] || e2e_fail "$what: stdout was '$(e2e_stdout)'"
}

check_refusals() {
  check_refusal "a name that is nothing" "no/such/thing: no such file or folder" no/such/thing
  check_refusal "a link to nothing" "dangling.ico: no such file or folder" dangling.ico
  check_refusal "an empty name" ": no such file or folder" ""
  check_refusal "an unknown option" "unknown option '--start'" --start "$icons"
  check_refusal "a short option" "unknown option '-x'" -x
  check_refusal "-h with more" "-h takes no other argument" -h "$icons"
  check_refusal "two names" "not also 'FLOWER.ICO'" "$icons" FLOWER.ICO
  check_refusal "--help with more" "--help takes no other argument" --help "$icons"
  check_refusal "--version twice" "--version takes no other argument" --version --version
  echo "refusals: exit 2, one line each"
}

# An answer that cannot be written is an error, not a silent exit 0: one line and exit 1.
check_unwritable() {
  local what=$1 code=0
  shift
  "$KORVANTIS_BIN" "$@" >/dev/full 2>"$E2E_TMP/full.err" || code=$?
  [ "$code" = 1 ] || e2e_fail "$what >/dev/full: exit $code, not 1"
  [ "$(wc -l <"$E2E_TMP/full.err")" -eq 1 ] ||
    e2e_fail "$what >/dev/full: stderr is not one line: $(cat "$E2E_TMP/full.err")"
  grep -q '^korvantis: cannot write to standard output: ' "$E2E_TMP/full.err" ||
    e2e_fail "$what >/dev/full: stderr '$(cat "$E2E_TMP/full.err")'"
  echo "$what >/dev/full: exit 1, $(cat "$E2E_TMP/full.err")"
}

unset DISPLAY XAUTHORITY WAYLAND_DISPLAY
check_answers "without a display"
check_unwritable --help --help
check_unwritable --version --version
check_refusals

e2e_start_x
check_answers "on a desktop"
check_refusals
if xdotool search --name '^KORVANTIS$' >/dev/null 2>&1; then
  e2e_fail "a window opened for an argument that needs none"
fi

# The program runs in the folder it was given until its window is closed.
check_start_folder() {
  local what=$1 folder=$2
  shift 2
  e2e_start "$run_dir" -- "$@"
  e2e_wait_window 30
  local cwd
  cwd=$(readlink "/proc/$E2E_PID/cwd")
  [ "$cwd" = "$(cd "$folder" && pwd -P)" ] || e2e_fail "$what: started in '$cwd', not '$folder'"
  e2e_close_window
  local code
  code=$(e2e_wait_exit 10) || e2e_fail "$what: did not end after the window was closed"
  [ "$code" = 0 ] || e2e_fail "$what: exit $code after the window was closed"
  echo "$what: started in $cwd"
}

check_start_folder "no argument" "$run_dir"
check_start_folder "a folder" "$icons" "$icons"
check_start_folder "a folder by a relative name" "$icons" "../my icons"
check_start_folder "an icon" "$icons" "$icons/FLOWER.ICO"
check_start_folder "an icon whose name begins with a dash" "$run_dir" -- -dash.ico

# "Open with" in a file manager: the desktop entry's command, its %f one argument holding the
# icon's full name.
read -ra words < <(sed -n 's/^Exec=//p' "$KORVANTIS_SOURCE_DIR/packaging/korvantis.desktop")
[ "${words[0]}" = korvantis ] || e2e_fail "the desktop entry runs '${words[*]}'"
args=()
for word in "${words[@]:1}"; do
  if [ "$word" = "%f" ]; then args+=("$icons/FLOWER.ICO"); else args+=("$word"); fi
done
check_start_folder "opened from a file manager" "$icons" "${args[@]}"
echo "launcher_test: ok"
