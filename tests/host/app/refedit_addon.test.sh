# A reference edit of an add-on object with the module loaded: the wall checked out where the
# reference shows it, erased and discarded, then erased and saved back into the block; a
# reference that mirrors the wall, which a wall cannot be, refuses the edit and changes nothing.
source "$(dirname "$0")/lib.sh"
[ -f "$OXA_BINARY_DIR/lib/libOxaCore.so" ] || fail "the module was not built"

printf '%s\n' OXAWALL 100 2500 0,0 3000,0 '' CIRCLE 0,0 50 SAVEAS "$work/part" QUIT >make.scr
run_module_script make.scr
[ -f part.dwg ] || fail "part.dwg was not written"

cat >edit.scr <<SCR
INSERT
$work/part.dwg
100,100
1
0
REFEDIT
1600,150
LIST
ALL

ERASE
1600,150

REFCLOSE
Discard
INSERT
part
0,10000
1
0
EXPLODE
L

LIST
W
-200,9800
3200,10200

INSERT
part
100,-10000
-1
0
REFEDIT
-1400,-9950
REFCLOSE
REFEDIT
1600,150
ERASE
1600,150

REFCLOSE
Save
INSERT
part
0,20000
1
0
EXPLODE
L

LIST
W
-200,19800
3200,20200

QUIT
SCR
run_module_script edit.scr
[ "$rc" -eq 0 ] || fail "status $rc"
expect_in out "2 objects of the reference are ready to edit in its place"
# Checked out, the wall lies where the reference shows it.
awk '/^Command: LIST/ { n++ } n == 1' out | sed '/^Command: ERASE$/q' >during
grep -q "start point  X=100.0000  Y=100.0000" during || fail "the wall is not checked out where the reference shows it"
expect_in out "The changes were discarded."
# Discarded: the block still holds the wall.
awk '/^Command: LIST/ { n++ } n == 2' out | sed '/^Command: INSERT$/q' >kept
grep -q "OxaDbWall" kept || fail "the discarded edit took the wall out of the block"
grep -q "start point  X=0.0000  Y=10000.0000" kept || fail "the kept wall is not where its reference placed it"
expect_in out "The changes were saved back."
# Saved: the block lost its wall and kept its circle.
awk '/^Command: LIST/ { n++ } n == 3' out | sed '/^Command: INSERT$/q' >saved
grep -q "OxaDbWall" saved && fail "the wall erased in the saved edit is still in the block"
grep -q "KoDbCircle" saved || fail "the circle went with the wall"
# A mirroring reference: refused, nothing checked out.
expect_in out "The reference places objects in a way they cannot be edited in"
expect_in out "No block or reference is being edited."
[ "$(grep -c 'objects of the reference are ready to edit' out)" -eq 2 ] || fail "the mirrored reference was checked out"
echo ok
