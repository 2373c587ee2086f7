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
# Wrong replies are refused with the host's message and the prompt comes again.
printf 'CIRCLE\nabc\n1,1\n-2\nR\n2\nLIST\nALL\n\nQUIT\n' >s3.scr
run_script s3.scr
[ "$rc" -eq 0 ] || fail "status $rc after wrong replies"
[ "$(grep -c 'Specify center point for circle:' out)" -eq 2 ] || fail "the center was not asked again"
[ "$(grep -c 'Specify radius of circle' out)" -eq 3 ] || fail "the radius was not asked again twice"
expect_in out "Requires a point"
expect_in out "radius 2.0000"
[ "$(grep -c 'KoDbCircle' out)" -eq 1 ] || fail "exactly one circle expected"

# A script saved with a byte-order mark and CR LF line ends reads the same.
printf '\xEF\xBB\xBFCIRCLE\r\n0,0\r\n4\r\nLIST\r\nALL\r\n\r\n' >s4.scr
run_script s4.scr
expect_in out "radius 4.0000"
expect_not_in out "Unknown command"

# From a pipe, without --script, answers are read the same way.
printf 'CIRCLE\n0,0\n5\nLIST\nALL\n\n' | "$MORVIK" --no-module >out 2>&1 || fail "piped session failed"
expect_in out "radius 5.0000"
echo ok
