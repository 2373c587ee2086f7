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

QUIT
SCR
run_module_script edit.scr
[ "$rc" -eq 0 ] || fail "status $rc"
expect_in out "2 objects of the reference are ready to edit in its place"
# The checked-out copies lie where the reference shows the block: the circle centred at 100,100.
awk '/^Command: LIST/ { n++ } n == 1' out | sed '/^Command: ERASE$/q' >during
grep -q "center point, X=100.0000 Y=100.0000" during || fail "the copies are not where the reference shows them"
expect_in out "The reference's changes were discarded."
expect_in out "The reference's changes were saved back."
expect_in out "No reference is being edited."
# The block keeps its circle and lost its line: the second reference explodes into one circle.
awk '/^Command: LIST/ { n++ } n == 2' out >after
grep -q "center point, X=300.0000 Y=0.0000" after || fail "the saved block has no circle at its place"
grep -q "KoDbLine" after && fail "the line erased in the edit is still in the block"
echo ok
