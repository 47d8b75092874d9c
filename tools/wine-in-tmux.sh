#!/usr/bin/env bash
# Runs a Windows console program under wine in a fresh 80x25 tmux pane, as a user would in a
# terminal, and waits for it: wine gives a program a console only on a terminal. The program
# writes what it found to the report file named by its last argument; that report is printed
# here and the program's exit code is this script's.
#   wine-in-tmux.sh PREFIX PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
prefix=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
socket="zcfg-wine-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
command=$(printf '%q ' "$here/wine-run.sh" "$prefix" "$@" "$work/report")
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
  "$command; echo \$? > $work/rc.tmp; mv $work/rc.tmp $work/rc"
for _ in $(seq 600); do
  [ -f "$work/rc" ] && break
  sleep 0.1
done
[ -f "$work/report" ] && cat "$work/report"
if [ ! -f "$work/rc" ]; then
  echo "no end within 60 s; the pane shows:"
  tmux -L "$socket" capture-pane -p
  exit 1
fi
exit "$(cat "$work/rc")"
