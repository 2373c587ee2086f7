# Several drawings in one session: opened, made current by command and by event, closed with and without saving.
source "$(dirname "$0")/lib.sh"

cat >docs.scr <<'SCR'
CIRCLE
0,0
5
SAVEAS
first
NEW
.
LINE
0,0
1,1

DRAWINGS
first
LIST
ALL

~drawing 2
LIST
ALL

~drawing FIRST.DWG
CIRCLE
1,1
2
CLOSE
No
DRAWINGS

OPEN
first.dwg
LIST
ALL

~drawing 1
CLOSE
Yes
second
~drawing nosuch
QUIT
SCR
run_module_script docs.scr
[ "$rc" -eq 0 ] || fail "status $rc"
# Each LIST shows the current drawing's objects only.
sed -n '/^Command: LIST/,/^Command: /p' out >lists
[ "$(grep -c 'KoDbCircle' lists)" -eq 2 ] || fail "the first drawing's circle should be listed twice"
[ "$(grep -c 'KoDbLine' lists)" -eq 1 ] || fail "the second drawing's line should be listed once"
expect_in out "Open drawings:"
expect_in out "2  Drawing2.dwg  current"
# Closing a changed drawing asks; No keeps the file as it was (one circle, read back above).
expect_in out "Save changes to first.dwg? [Yes/No] <Yes>:"
expect_in out "Closed first.dwg."
[ "$(grep -c 'radius 2.0000' out)" -eq 0 ] || fail "the discarded circle came back"
# Yes saves under the name asked for, since the drawing had none.
expect_in out "Save drawing as <Drawing2.dwg>:"
[ -f second.dwg ] || fail "second.dwg was not saved"
expect_in out 'No open drawing "nosuch".'
echo ok
