# A person at a terminal: the prompt shows, typed commands run, history and Ctrl-C work.
source "$(dirname "$0")/lib.sh"
command -v tmux >/dev/null || fail "tmux is needed (scripts/setup installs it)"

sock="$work/tmux.sock"
t() { tmux -S "$sock" "$@"; }
trap 't kill-server 2>/dev/null; rm -rf "$work"' EXIT

screen() { t capture-pane -p -t run; }
# wait_for TEXT: the screen shows TEXT within a few seconds.
wait_for() {
  for _ in $(seq 1 50); do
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
for _ in $(seq 1 50); do screen | grep -qF "radius 3.0000" || break; sleep 0.1; done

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
# Ctrl-D at an empty prompt ends the session normally.
t send-keys -t run C-u C-d
wait_for "exit=0"
echo ok
