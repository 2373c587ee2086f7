# Grips of the product's objects at the command line, with OxaCore and a sibling module that gives
# walls their grips from OxaCore's toolkit: typed values, Tab, the lock a typed value sets, a
# limit's badge, a refused value, ^C and U; a tag anchored to a line following a grip stretch; and
# the detach grip of an object anchored to another; a multi-view block reference's attribute grips.
source "$(dirname "$0")/lib.sh"
walls="$OXA_BINARY_DIR/lib/libwall_grips_module.so"

cat >w.scr <<'SCR'
OXAWALL
200
2500
0,0
5000,0

2500,0
GRIPLIST
~move 5000,0
~grip 2
~move 6000,300
4000
~move 6000,900
~key TAB
500
~move 7000,1200

LIST
U
2500,0
LIST
2500,0
~grip 3
~move 2500,400
'TRANSIENTS
~move 2500,-500
~move 2500,-700
'TRANSIENTS
3000
~move 2500,300
^C
LIST
TRANSIENTS
QUIT
SCR
run_module_script w.scr --module "$walls"
[ "$rc" -eq 0 ] || fail "status $rc"
expect_in out "  2  #22  OxaDbWall  OxaGripWall  5000.0000,0.0000,0.0000"
expect_in out "  3  #22  OxaDbWall  OxaGripWall  2500.0000,100.0000,0.0000"
# Hovering the end shows its tooltip and both dimensions, the wall's length and the sideways offset.
expect_in out "Tooltip: Wall end"
expect_in out "Dimension:   5000.0000"
# The typed length locks the end onto a line across the wall: the cursor slides it along that
# line (the length stays 4000 while the offset follows the cursor), Tab makes the offset hot.
sed -n '/^Specify stretch point or \[eXit\]: ~move 6000,900/,/^500/p' out >slide
expect_in slide "Dimension: * 4000.0000"
expect_in slide "Dimension:   900.0000"
expect_in slide "Dimension: * 900.0000"
expect_in out "Grip: 4000.0000,500.0000,0.0000"
expect_in out "end point  X=4000.0000  Y=500.0000  Z=0.0000"
expect_in out "Undone: GRIP_STRETCH"
expect_in out "end point  X=5000.0000  Y=0.0000  Z=0.0000"
# The width grip held at the baseline shows the limit's badge once, however far the cursor goes;
# a typed half width beyond the wall's height is refused; ^C leaves the width as it was.
[ "$(grep -c '^Badge: limit reached' out)" -eq 1 ] || fail "the badge was not shown exactly once"
# On screen: the hot dimension with its value, the guides in the guide colour, then at the limit
# in the limit colour; nothing once the drag is cancelled.
expect_in out 'text "400.0000" at'
expect_in out "colour 8 polyline: 2500.0000,400.0000,0.0000"
expect_in out "colour 1 polyline: 2500.0000,-700.0000,0.0000 2500.0000,0.0000,0.0000"
expect_in out "Resuming GRIP_STRETCH."
expect_in out "Nothing is shown over the drawing."
expect_in out "The value was refused"
expect_in out "width 200.0000, height 2500.0000"
expect_not_in out "width 600.0000"

cat >t.scr <<'SCR'
LINE
0,0
10,0

ANCHORTAG
5,0
3
5,0
~grip 1
-2,0
^C
LIST
ALL

U
LIST
ALL

QUIT
SCR
run_module_script t.scr --module "$walls"
[ "$rc" -eq 0 ] || fail "status $rc"
# The line's start stretched 2 outward: the tag keeps its place, 5 from the new start; U puts
# both back.
sed -n '/from point, X=-2.0000/,/^Command:/p' out | grep -qF "anchored to #22 at 5.0000" || fail "the tag did not follow the stretch"
expect_in out "Undone: GRIP_STRETCH"
sed -n '/^Undone: GRIP_STRETCH/,$p' out | grep -qF "anchored to #22 at 3.0000" || fail "U did not restore the tag"

# The detach grip of a symbol anchored to another: halfway between them and a sixth of their
# distance aside. Using it lets the anchor go (the grip goes with it); U anchors the symbol again.
cat >s.scr <<'SCR'
SYMBOL
0,0
N
SYMBOL
6,0
#22
6,0
GRIPLIST
~move 3,-1
~grip 1
GRIPLIST
LIST
U
LIST
ALL

QUIT
SCR
run_module_script s.scr --module "$walls"
[ "$rc" -eq 0 ] || fail "status $rc"
expect_in out "  1  #23  OxaDbGeoSymbol  OxaGripObjAnchorDetach  3.0000,-1.0000,0.0000"
expect_in out "Tooltip: Detach from the anchored object"
sed -n '/^Command: ~grip 1/,/^Command: U/p' out >detached
expect_in detached "No grips: the selection is empty or its objects have none."
expect_not_in detached "anchored to #22"
expect_in out "Undone: GRIP_STRETCH"
sed -n '/^Undone: GRIP_STRETCH/,$p' out | grep -qF "anchored to #22" || fail "U did not anchor the symbol again"

# A multi-view block reference's grip: the offset of the view block it shows in plan, typed along
# the reference's X, Tab, then along its Y; U puts the view block back in place.
cat >d.scr <<'SCR'
LINE
0,0
100,0

SAVEAS
desk.dwg
NEW

-INSERT
desk.dwg
0,0
1
1
0
OXAMVBLOCK
DESK
desk

1000,500

^C
1000,500
GRIPLIST
~move 1000,500
~grip 1
~move 1300,700
250
~key TAB
-40

LIST
U
1000,500
LIST
QUIT
SCR
run_module_script d.scr --module "$walls"
[ "$rc" -eq 0 ] || fail "status $rc"
grep -q '^  1  #[0-9A-F]*  OxaDbMvBlockRef  OxaGripMvBlockRefViewblockOffset  1000.0000,500.0000,0.0000$' out ||
  fail "the reference's grip is not listed"
expect_in out "Tooltip: Move view block desk"
expect_in out "Grip: 1250.0000,460.0000,0.0000"
expect_in out 'view block "desk" offset  X=250.0000  Y=-40.0000  Z=0.0000'
expect_in out "Undone: GRIP_STRETCH"
[ "$(grep -c 'offset  X=250.0000' out)" -eq 1 ] || fail "U left the view block moved"
[ "$(grep -c 'definition "DESK"' out)" -eq 2 ] || fail "the reference was not listed after U"

# The attributes of a multi-view block reference: the view block's attribute definition gives the
# reference an attribute, its value asked; its location grip dragged, then given typed X and Y
# offsets, each one undo step.
cat >m.scr <<'SCR'
LINE
0,0
100,0

-ATTDEF

NUMBER
Room number
101
10,20
5
0
BLOCK
ROOM
0,0
ALL

OXAMVBLOCK
ROOMTAG
ROOM

1000,500
0
205
1000,500
GRIPLIST
~move 1010,520
~grip 2
~move 1040,560
1040,560
LIST
1000,500
~grip 2
30
~key TAB
-5

LIST
U
U
LIST
ALL

QUIT
SCR
run_module_script m.scr --module "$walls"
[ "$rc" -eq 0 ] || fail "status $rc"
expect_in out "Room number <101>: 205"
grep -q '^  2  #[0-9A-F]*  OxaDbMvBlockRef  OxaGripMvBlockRefAttributeLocation  1010.0000,520.0000,0.0000$' out ||
  fail "the attribute's grip is not listed"
expect_in out "Tooltip: Move attribute NUMBER"
expect_in out 'attribute "NUMBER" "205" at  X=1040.0000  Y=560.0000  Z=0.0000'
expect_in out "Grip: 1070.0000,555.0000,0.0000"
expect_in out 'attribute "NUMBER" "205" at  X=1070.0000  Y=555.0000  Z=0.0000'
[ "$(grep -c '^Undone: GRIP_STRETCH' out)" -eq 2 ] || fail "the two edits were not undone one by one"
tail -n 12 out | grep -qF 'attribute "NUMBER" "205" at  X=1010.0000  Y=520.0000  Z=0.0000' || fail "U did not put the attribute back"

# The attribute's rotation grip takes a typed angle as the attribute's rotation; U turns it back.
# A typed angle cancelled with ^C leaves the attribute as it was.
sed -n '1,/^205$/p' m.scr >r.scr
cat >>r.scr <<'SCR'
1000,500
GRIPLIST
~grip 3
45

LIST
U
1000,500
LIST
1000,500
~grip 3
30
^C
LIST
QUIT
SCR
run_module_script r.scr --module "$walls"
[ "$rc" -eq 0 ] || fail "status $rc"
grep -q '^  3  #[0-9A-F]*  OxaDbMvBlockRef  OxaGripMvBlockRefAttributeRotation  1020.0000,520.0000,0.0000$' out ||
  fail "the attribute's rotation grip is not listed"
sed -n '/^Specify stretch point or \[eXit\]: 45/,/^Command: U/p' out >turned
expect_in turned 'attribute "NUMBER" "205" at  X=1010.0000  Y=520.0000  Z=0.0000  rotation 45'
expect_in out "Undone: GRIP_STRETCH"
sed -n '/^Undone: GRIP_STRETCH/,$p' out >after
[ "$(grep -c 'rotation 0$' after)" -eq 2 ] || fail "U or ^C left the attribute turned"
expect_not_in after "rotation 30"

# A grip still hovered when the session ends, by QUIT or by the end of the script, goes before
# the modules whose grip it is.
printf 'OXAWALL\n200\n2500\n0,0\n5000,0\n\n2500,0\n~move 5000,0\n' >h.scr
cp h.scr hq.scr
echo QUIT >>hq.scr
for s in h.scr hq.scr; do
  run_module_script "$s" --module "$walls"
  [ "$rc" -eq 0 ] || fail "$s: status $rc"
  expect_in out "Tooltip: Wall end"
done
