#!/usr/bin/env bash
# Runs a Windows program of the cross build under wine: ctest and the build's test discovery
# call it through CMAKE_CROSSCOMPILING_EMULATOR, with the build's own wine prefix as the first
# argument.
#
# The prefix is made on first use, without a display (12-22 s). Then one wineserver serves every
# program of the run: it is started here, persistent until five minutes after its last program
# (run-tests.sh ends it at once), so a later start takes a fraction of a second. Its first
# program starts wine's services, which keep that program's output open as long as the server
# lives: a caller that reads the output to its end (ctest, the test discovery) would wait for
# ever, so that first program is one of our own with its output going nowhere. Neither the
# server nor the services may inherit the lock (descriptor 9), or the next caller waits for it.
set -euo pipefail
# Should this script itself fail, the line says where (see run-tests.sh on the tests that end
# at once under wine).
trap 'echo "wine-run.sh: line $LINENO failed" >&2' ERR
prefix=$1
shift
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs and no menu entries: console programs need none of them.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

mkdir -p "$(dirname "$prefix")"
{
  flock 9
  if [ ! -f "$prefix/.made" ]; then
    wineboot -i </dev/null >/dev/null 2>&1 9>&-
    wineserver -w 9>&-
    touch "$prefix/.made"
  fi
  if wineserver -p300 </dev/null >/dev/null 2>&1 9>&-; then
    wine cmd /c exit </dev/null >/dev/null 2>&1 9>&-
  fi
} 9>"$prefix.lock"
exec wine "$@"
