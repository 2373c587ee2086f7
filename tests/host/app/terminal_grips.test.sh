# A person at a terminal edits a grip: Tab and the space bar are the keys of the edit.
source "$(dirname "$0")/lib.sh"
command -v tmux >/dev/null || fail "tmux is needed (scripts/setup installs it)"

sock="$work/tmux.sock"
t() { tmux -S "$sock" "$@"; }
trap 't kill-server 2>/dev/null; rm -rf "$work"' EXIT
screen() { t capture-pane -p -S -200 -t run; }
wait_for() {
  for _ in $(seq 1 300); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  screen >"$work/out"
  fail "the terminal never showed '$1'"
}

t new-session -d -s run -x 100 -y 50 \
  "env MORVIK_HOME='$MORVIK_HOME' '$MORVIK' --no-module; echo \"exit=\$?\"; sleep 30"
wait_for "Command:"
t send-keys -t run 'LINE' Enter '0,0' Enter '10,0' Enter Enter
wait_for "Specify next point or [Undo]:"
t send-keys -t run '2,0' Enter
wait_for "1 found, 1 selected"
t send-keys -t run '~grip 3' Enter
wait_for "** STRETCH **"
# Tab goes to the next dimension (a line's grip has none); the space bar steps to MOVE.
t send-keys -t run Tab
wait_for "No other dimension to go to."
t send-keys -t run Space
wait_for "** MOVE **"
t send-keys -t run '@0,5' Enter
t send-keys -t run 'LIST' Enter
wait_for "to point, X=10.0000 Y=5.0000 Z=0.0000"
t send-keys -t run 'QUIT' Enter
# The drawing has changes: QUIT asks whether to keep them.
wait_for "Save changes to"
t send-keys -t run 'N' Enter
wait_for "exit=0"
