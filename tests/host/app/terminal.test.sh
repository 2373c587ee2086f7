# A person at a terminal: the prompt shows, typed commands run, history and Ctrl-C work.
source "$(dirname "$0")/lib.sh"
command -v tmux >/dev/null || fail "tmux is needed (scripts/setup installs it)"

sock="$work/tmux.sock"
t() { tmux -S "$sock" "$@"; }
trap 't kill-server 2>/dev/null; rm -rf "$work"' EXIT

screen() { t capture-pane -p -t run; }
# cleared TEXT: after Ctrl-L, the screen no longer shows TEXT.
cleared() {
  for _ in $(seq 1 300); do
    screen | grep -qF -- "$1" || return 0
    sleep 0.1
  done
  screen >"$work/out"
  fail "the screen still shows '$1'"
}
# wait_for TEXT: the screen shows TEXT within a few seconds (more on a busy machine).
wait_for() {
  for _ in $(seq 1 300); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  screen >"$work/out"
  fail "the terminal never showed '$1'"
}

t new-session -d -s run -x 100 -y 30 \
  "env MORVIK_HOME='$MORVIK_HOME' '$MORVIK' --no-module; echo \"exit=\$?\"; sleep 30"
wait_for "Command:"

t send-keys -t run 'FROB' Enter
wait_for 'Unknown command "FROB"'

# A command asks, the person answers, and sees the result.
t send-keys -t run 'CIRCLE' Enter
wait_for "Specify center point for circle:"
t send-keys -t run '1,1' Enter
wait_for "Specify radius of circle or [Diameter]:"
t send-keys -t run '3' Enter
t send-keys -t run 'LIST' Enter
wait_for "Select objects:"
t send-keys -t run 'ALL' Enter Enter
wait_for "radius 3.0000"
# Ctrl-L clears the screen, so what follows is read afresh.
t send-keys -t run C-l
cleared "radius 3.0000"

# A command's own prompt is shown by the terminal, and Ctrl-C cancels it.
t send-keys -t run 'NEW' Enter
wait_for "Enter template drawing"
t send-keys -t run 'half-typed'
wait_for "<.>: half-typed"
t send-keys -t run C-c
wait_for "half-typed^C"

# History: the arrow key brings back the last command line.
t send-keys -t run Up
wait_for "Command: NEW"
t send-keys -t run C-u
t send-keys -t run C-l
cleared "half-typed"

# Ctrl-C on an empty prompt runs nothing.
t send-keys -t run C-c
wait_for "*Cancel*"
screen | grep -qF 'Unknown command "^C"' && { screen >"$work/out"; fail "Ctrl-C at Command: ran something"; }

# Esc cancels mid-LINE; what is typed next is read whole.
t send-keys -t run 'LINE' Enter
wait_for "Specify first point:"
t send-keys -t run '5,5' Enter
wait_for "Specify next point or [Undo]:"
t send-keys -t run Escape
wait_for "*Cancel*"
t send-keys -t run '_CIRCLE' Enter
wait_for 'Command: _CIRCLE'
wait_for 'Specify center point for circle:'
t send-keys -t run Escape
t send-keys -t run C-l
cleared "_CIRCLE"

# The space bar ends a reply: a whole line typed with spaces draws it.
t send-keys -t run 'LINE 0,0 10,10  LIST L  '
wait_for "to point,"
screen | grep -qE "from point, X=0.0000 Y=0.0000" || { screen >"$work/out"; fail "LINE 0,0 10,10 typed with spaces drew no line"; }
screen | grep -qE "to point, X=10.0000 Y=10.0000" || { screen >"$work/out"; fail "the line typed with spaces ends elsewhere"; }
# Enter on an empty prompt repeats the last command (CIRCLE), as typed.
t send-keys -t run 'CIRCLE' Enter '3,3' Enter '1' Enter
wait_for "Command:"
t send-keys -t run Enter
wait_for "Command: CIRCLE"
t send-keys -t run '4,4 2 '
t send-keys -t run 'LIST L  '
wait_for "radius 2.0000"
t send-keys -t run C-l
cleared "radius"

# Tab completes a command name; a second Tab lists the candidates.
t send-keys -t run 'COMMANDG' Tab
wait_for "Command: COMMANDGROUP"
t send-keys -t run C-u 'LAY' Tab Tab
wait_for "LAYOUT"
screen | grep -qF "LAYER" || { screen >"$work/out"; fail "Tab Tab did not list LAYER"; }
t send-keys -t run C-u
# Keywords complete inside a request.
t send-keys -t run 'CIRCLE' Enter '0,0' Enter 'di' Tab
wait_for "[Diameter]: Diameter"
t send-keys -t run C-c
wait_for "*Cancel*"
# Ctrl-D at an empty prompt ends the session normally.
t send-keys -t run C-u C-d
wait_for "exit=0"

# A module's commands complete too. The new session starts before the old one
# ends: a server left with no session exits, and a client that reaches it as it
# goes fails with "server exited unexpectedly".
t new-session -d -s next -x 100 -y 30 \
  "env MORVIK_HOME='$MORVIK_HOME' '$MORVIK'; echo \"exit=\$?\"; sleep 30"
t kill-session -t run
t rename-session -t next run
wait_for "Command:"
t send-keys -t run -- '-OxaExp' Tab
wait_for "Command: -OxaExportToMorvik"
t send-keys -t run C-u C-d
wait_for "exit=0"
echo ok
