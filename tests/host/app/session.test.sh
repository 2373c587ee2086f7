# A script session: unknown commands, a damaged registry, and a script that stops mid-prompt.
source "$(dirname "$0")/lib.sh"

# The registry file is damaged: morvik says so, keeps the file aside and runs on.
echo '{"machine": {"Software": [unterminated' >"$MORVIK_HOME/registry.json"
printf 'FROB\nQUIT\nNEVER-READ\n' >s1.scr
run_script s1.scr
[ "$rc" -eq 0 ] || fail "status $rc after a damaged registry"
expect_in out "registry.json"
expect_in out "damaged"
[ -f "$MORVIK_HOME/registry.json.corrupt" ] || fail "the damaged registry file was not kept"
expect_in out 'Unknown command "FROB"'
expect_not_in out "NEVER-READ"

# The script ends while a command waits for an answer: the command is cancelled, status 0.
printf 'NEW\n' >s2.scr
run_script s2.scr
[ "$rc" -eq 0 ] || fail "status $rc for a script that ends mid-prompt"
expect_in out "Enter template drawing"
expect_in out "*Cancel*"
echo ok
