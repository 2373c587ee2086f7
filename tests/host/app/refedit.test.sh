# A block reference edited in place: its objects checked out where the reference shows them,
# changed, saved back into the block or discarded.
source "$(dirname "$0")/lib.sh"

printf '%s\n' CIRCLE 0,0 5 LINE 0,0 20,0 '' SAVEAS "$work/part" QUIT >make.scr
run_script make.scr
[ -f part.dwg ] || fail "part.dwg was not written"

cat >edit.scr <<SCR
INSERT
$work/part.dwg
100,100
1
0
REFEDIT
105,100
LIST
ALL

ERASE
115,100

REFCLOSE
Discard
REFEDIT
105,100
ERASE
115,100

REFCLOSE
Save
REFCLOSE
INSERT
part
300,0
1
0
EXPLODE
L

LIST
ALL

BEDIT
part
BEDIT
ERASE
5,0

BCLOSE
Discard
BEDIT
part
ERASE
5,0

BCLOSE

INSERT
part
500,0
1
0
EXPLODE
L

BEDIT
nosuch
QUIT
SCR
run_module_script edit.scr
[ "$rc" -eq 0 ] || fail "status $rc"
expect_in out "2 objects of the reference are ready to edit in its place"
# The checked-out copies lie where the reference shows the block: the circle centred at 100,100.
awk '/^Command: LIST/ { n++ } n == 1' out | sed '/^Command: ERASE$/q' >during
grep -q "center point, X=100.0000 Y=100.0000" during || fail "the copies are not where the reference shows them"
expect_in out "The changes were discarded."
expect_in out "The changes were saved back."
expect_in out "No block or reference is being edited."
# The block keeps its circle and lost its line: the second reference explodes into one circle.
awk '/^Command: LIST/ { n++ } n == 2' out >after
grep -q "center point, X=300.0000 Y=0.0000" after || fail "the saved block has no circle at its place"
awk '/^Command: BEDIT/ { exit } { print }' after | grep -q "KoDbLine" && fail "the line erased in the edit is still in the block"
# A block edited at its own coordinates: discarded, then saved with its last object erased.
expect_in out "1 objects of block part are ready to edit; BCLOSE saves or discards them."
expect_in out "A block or reference is being edited already"
[ "$(grep -c 'The changes were discarded.' out)" -eq 2 ] || fail "the block edit was not discarded"
[ "$(grep -c 'The changes were saved back.' out)" -eq 2 ] || fail "the block edit was not saved"
expect_in out "0 exploded, 1 could not be exploded."
expect_in out 'The drawing has no block "nosuch" to edit.'

echo ok
