# Draw, save, open again, list: the same objects come back, with their handles and layers.
source "$(dirname "$0")/lib.sh"

cat >draw.scr <<'SCR'
LAYER
Make
WALLS
Color
1

New
DOORS,Text

PLINE
0,0
12000,0
12000,8000
Close
LAYER
Set
DOORS

ARC
7000,2000
6707.1068,2707.1068
6000,3000
CIRCLE
3000,2000
600
LINE
0,0
@500<45

TEXT
1000,500
250
0
Meeting room ÄÖ
LAYER
LOck
DOORS
S
WALLS

SAVEAS
plan.dwg
LIST
ALL

QUIT
SCR
printf 'LIST\nALL\n\nLAYER\n?\n\n\nQUIT\n' >list.scr

run_script draw.scr
[ "$rc" -eq 0 ] || fail "drawing: status $rc"
expect_in out 'Saved "plan.dwg"'
[ -s plan.dwg ] || fail "no drawing file written"
# The listing: what LIST printed after the selection.
sed -n '/^Select objects: ALL/,$p' out | grep -E '^ {3}|Handle|Layer:' >before.txt
[ "$(grep -c 'Handle =' before.txt)" -eq 5 ] || fail "expected 5 objects listed, got: $(cat before.txt)"

run_script list.scr plan.dwg
[ "$rc" -eq 0 ] || fail "reopening: status $rc"
sed -n '/^Select objects: ALL/,/^Command: LAYER/p' out | grep -E '^ {3}|Handle|Layer:' >after.txt
diff before.txt after.txt >diff.txt || fail "the objects changed on the way through the file: $(cat diff.txt)"
# Layer states and colours come back too, and the current layer is kept.
expect_in out "WALLS (current)"
grep -E '^WALLS \(current\) +On +1 ' out >/dev/null || fail "layer WALLS lost its colour"
grep -E '^DOORS +On Locked' out >/dev/null || fail "layer DOORS lost its state"
expect_in after.txt "Meeting room ÄÖ"

# OPEN in a session, add to the drawing, SAVE under its own name: the file has it then.
printf 'OPEN\nplan.dwg\nCIRCLE\n0,0\n9\nSAVE\nOPEN\nmissing.dwg\nQUIT\n' >add.scr
run_script add.scr
expect_in out 'Saved "'
expect_in out 'Cannot open "missing.dwg"'
run_script list.scr plan.dwg
[ "$(grep -c 'Handle =' out)" -eq 6 ] || fail "SAVE did not keep the new circle"
expect_in out "radius 9.0000"

# A damaged drawing is refused with a message and status 1, never a crash.
head -c 100 plan.dwg >cut.dwg
run_script list.scr cut.dwg
[ "$rc" -eq 1 ] || fail "truncated drawing: status $rc, expected 1"
expect_in out 'Cannot open "cut.dwg"'
echo ok
