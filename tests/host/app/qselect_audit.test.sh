# QSELECT and AUDIT at the command line, with the module loaded as a user has it.
source "$(dirname "$0")/lib.sh"

cat >q.scr <<'SCR'
LAYER
New
Walls

LINE
0,0
10,0

CIRCLE
0,0
5
OXACOLUMN
2000,1000
400
400
3000

CLAYER
Walls
LINE
0,5
10,5

QSELECT
KoDbLine
*

LIST
QSELECT
*
walls

ERASE
QSELECT
Oxa*


QSELECT
*
*
7
QSELECT
*
*
BYLAYER
LIST

AUDIT

QUIT
SCR
run_module_script q.scr
[ "$rc" -eq 0 ] || fail "status $rc"
grep -o '[0-9]* item(s) selected\.' out >counts
# Both lines; the one line on Walls (case ignored); the module's column; no object of colour 7;
# the line, the circle and the column left, which follow their layers.
[ "$(tr '\n' ' ' <counts)" = "2 item(s) selected. 1 item(s) selected. 1 item(s) selected. 0 item(s) selected. 3 item(s) selected. " ] ||
  fail "counts: $(tr '\n' ' ' <counts)"
# LIST and ERASE took the pick-first set without asking.
awk '/^Command: LIST/ { n++ } n == 1' out | sed '/^Command: QSELECT$/q' >first
[ "$(grep -c 'KoDbLine' first)" -eq 2 ] || fail "LIST of the lines: $(grep -o 'KoDb[A-Za-z]*' first | tr '\n' ' ')"
expect_not_in first "KoDbCircle"
expect_in out "1 erased."
# A drawing the host and the module made is sound.
expect_in out "Fix any errors detected? [Yes/No] <No>:"
expect_in out "Total errors found 0, fixed 0."
echo ok
