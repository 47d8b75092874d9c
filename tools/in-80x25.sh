#!/usr/bin/env bash
# Runs a program that needs a terminal of 80x25 (the installers' dialog) on the terminal at
# hand, whatever its size:
#   tools/in-80x25.sh PROGRAM [ARGUMENT...]
# Most terminals open at 80x24. One that is smaller than 80x25 is first asked to grow (xterm's
# and VTE's resize sequence; terminals that do not take it ignore it); when it still is too
# small and tmux is there, the program runs in an 80x25 tmux window of its own, which shows the
# 24 rows around the cursor, and what the program left on the screen and on standard error is
# shown on the terminal once it ends. Without tmux the program runs as it is and says what it
# needs.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: tools/in-80x25.sh PROGRAM [ARGUMENT...]" >&2; exit 2; }

size() { stty size 2>/dev/null || echo "0 0"; }
read -r rows cols <<<"$(size)"
if ! [ -t 0 ] || ! [ -t 1 ] || { [ "$rows" -ge 25 ] && [ "$cols" -ge 80 ]; }; then
  exec "$@"
fi
# CSI 8 ; rows ; cols t: only ever larger, so a wide terminal keeps its width.
printf '\033[8;%d;%dt' $((rows > 25 ? rows : 25)) $((cols > 80 ? cols : 80))
sleep 0.3
read -r rows cols <<<"$(size)"
if { [ "$rows" -ge 25 ] && [ "$cols" -ge 80 ]; } || ! command -v tmux >/dev/null; then
  exec "$@"
fi

echo "in-80x25.sh: the terminal is ${cols}x${rows}; the dialog runs in an 80x25 tmux window" \
  "(resize -s 25 80, or the terminal's own setting, gives the terminal itself 80x25)" >&2
work=$(mktemp -d)
socket=in-80x25-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
# Inside tmux the program's standard error would go with its window; it waits in a file, and the
# last screen is taken before the window closes.
printf '%q ' "$@" >"$work/command"
cat >"$work/run" <<EOF
#!/usr/bin/env bash
until [ -e $(printf %q "$work/go") ]; do sleep 0.05; done
$(cat "$work/command") 2>$(printf %q "$work/err")
echo \$? >$(printf %q "$work/status")
tmux capture-pane -p -e >$(printf %q "$work/screen")
EOF
chmod +x "$work/run"
# Its own server, with no configuration of the user's; a status line would take a row, and a
# window that followed the smaller terminal would be too small again.
terminal=screen-256color
infocmp tmux-256color >/dev/null 2>&1 && terminal=tmux-256color
printf '%s\n' 'set-option -g status off' "set-option -g default-terminal $terminal" \
  >"$work/tmux.conf"
env -u TMUX tmux -L "$socket" -f "$work/tmux.conf" new-session -d -x 80 -y 25 -s dialog \
  -c "$PWD" "$work/run"
# Set here, not in the configuration, where tmux 3.3a's server dies of it; the program starts
# only once its window keeps 80x25 whatever the terminal.
tmux -L "$socket" set-option -g window-size manual
touch "$work/go"
env -u TMUX tmux -L "$socket" attach-session -t dialog >/dev/null 2>&1 || true
[ -f "$work/screen" ] && cat "$work/screen"
[ -f "$work/err" ] && cat "$work/err" >&2
exit "$(cat "$work/status" 2>/dev/null || echo 1)"
