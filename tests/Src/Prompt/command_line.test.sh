# The module's prompts at the morvik command line, from a script and from a person at a terminal:
# the export command asks with a keyword prompt, keyword and text prompts with a default and a
# yes/no question, and what was answered is what the next run shows as its settings.
source "$OXA_SOURCE_DIR/tests/host/app/lib.sh"
[ -f "$OXA_BINARY_DIR/lib/libOxaCore.so" ] || fail "the module was not built"

# The same answers both ways: a keyword by its capital letter and by its full name, a text with a
# default, a keyword with a default, a refused reply then a modeless interruption then a good
# reply to the yes/no question, Enter to leave the options, Enter to take the proposed file.
answers=(-OxaExportToMorvik p P- Format 2000 Bind xx '~modeless' n '' '')

# What a finished dialogue leaves: the answers are stored and shown by the next run.
check_settings() {
  expect_in "$1" 'Format = 2000'
  expect_in "$1" 'Bind = No'
  expect_in "$1" 'Prefix = "P-"'
}

printf '%s\n' "${answers[@]}" -OxaExportToMorvik '^C' QUIT >s.scr
set +e
"$MORVIK" --script s.scr >out 2>&1 </dev/null
rc=$?
set -e
[ "$rc" -eq 0 ] || fail "status $rc"
expect_in out '<KOVA->: P-'
expect_in out '<2013>: 2000'
# The refusal asks again on a new line; the interruption writes the same line again in place.
expect_in out '<Yes>: xx'
expect_in out 'Invalid option keyword.'
grep -A1 -F '<Yes>: ~modeless' out | grep -q $'^\r' || fail "no re-prompt in place after the interruption"
[ "$(grep -c '<Yes>: ' out)" -eq 3 ] || fail "the yes/no question was not asked three times"
expect_in out 'P-Drawing.dwg>: '
check_settings out

# A person types the same answers at the terminal.
command -v tmux >/dev/null || fail "tmux is needed (scripts/setup installs it)"
rm -rf "$MORVIK_HOME" && mkdir -p "$MORVIK_HOME"
sock="$work/tmux.sock"
t() { tmux -S "$sock" "$@"; }
trap 't kill-server 2>/dev/null; rm -rf "$work"' EXIT
screen() { t capture-pane -p -J -S - -t run; }
wait_for() {
  for _ in $(seq 1 50); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  screen >"$work/out"
  fail "the terminal never showed '$1'"
}
# wait_prompt TEXT: the line waiting for an answer ends with TEXT.
wait_prompt() {
  for _ in $(seq 1 50); do
    screen | grep -v '^ *$' | tail -n 1 | grep -q -- "$1 *\$" && return 0
    sleep 0.1
  done
  screen >"$work/out"
  fail "the terminal never asked '$1'"
}

t new-session -d -s run -x 160 -y 50 "env MORVIK_HOME='$MORVIK_HOME' '$MORVIK'; echo \"exit=\$?\"; sleep 30"
# Each answer is typed once the line that asks for it shows.
asks=('Command:' '<continue>:' '<KOVA->:' '<continue>:' '<2013>:' '<continue>:' '<Yes>:' '<Yes>:' '<Yes>:'
  '<continue>:' 'P-Drawing.dwg>:')
for i in "${!answers[@]}"; do
  wait_prompt "${asks[$i]}"
  [ -n "${answers[$i]}" ] && t send-keys -t run -l -- "${answers[$i]}"
  t send-keys -t run Enter
done
wait_prompt 'Command:'
t send-keys -t run -l -- -OxaExportToMorvik
t send-keys -t run Enter
wait_prompt '<continue>:'
screen >"$work/out"
expect_in "$work/out" 'Invalid option keyword.'
check_settings "$work/out"
t send-keys -t run C-c
wait_prompt 'Command:'
t send-keys -t run C-d
wait_for "exit=0"
echo ok
