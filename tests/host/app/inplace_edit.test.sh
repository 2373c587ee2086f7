# A polygon's outline edited in place at the command line, with OxaCore and a sibling module that
# edits outlines with OxaCore's in-place editing command handler: the in-place edit profile's
# grips (a vertex given typed offsets, Tab between them; the insertion-point grip moving the whole
# outline), U inside the session, the outline saved back into the polygon, and U of the save.
source "$(dirname "$0")/lib.sh"
polygons="$OXA_BINARY_DIR/lib/libpolygon_edit_module.so"

cat >p.scr <<'SCR'
PLINE
0,0
10,0
10,5
0,5
C
POLYGON
0,2
POLYGONEDIT
10,2
GRIPLIST
~move 10,5
~grip 4
2
~key TAB
1

LIST
U
10,2
~grip 1
~move 1,1
3,-1
~grip 4
2
~key TAB
1

POLYGONEDIT
S
LIST
#23

U
LIST
ALL

POLYGONEDIT
D
LIST
ALL

POLYGONEDIT
#23
U
POLYGONEDIT
#23
POLYGONEDIT
D
QUIT
SCR
run_module_script p.scr --module "$polygons"
[ "$rc" -eq 0 ] || fail "status $rc"
# The polygon's own outline, then the profile that stands in for it, selected with its grips.
expect_in out "outer ring 1: 0.0000,0.0000 10.0000,0.0000 10.0000,5.0000 0.0000,5.0000"
expect_in out "  1  #26  OxaDbEditInPlaceProfile  OxaGripInPlaceEditProfileInsertionPoint  0.0000,0.0000,0.0000"
expect_in out "  4  #26  OxaDbEditInPlaceProfile  OxaGripOutlineVertex  10.0000,5.0000,0.0000"
expect_in out "Tooltip: Outline vertex"
expect_in out "Grip: 12.0000,6.0000,0.0000"
# Inside the session the vertex moved; U puts it back, and the insertion-point grip moves the whole
# outline by its drag.
sed -n '/^Command: LIST/,/^Command: U/p' out | grep -qF "outer ring 1: 0.0000,0.0000 10.0000,0.0000 12.0000,6.0000 0.0000,5.0000" ||
  fail "the vertex did not move"
expect_in out "Undone: GRIP_STRETCH"
# Saved: the polygon has the edited outline, shifted by the insertion point's 3,-1.
sed -n '/^The edit is closed./,/^Command: U/p' out >saved
expect_in saved "OxaDbPolygon"
expect_in saved "outer ring 1: 3.0000,-1.0000 13.0000,-1.0000 15.0000,5.0000 3.0000,4.0000"
expect_not_in saved "OxaDbEditInPlaceProfile"
# U of the save: the polygon has its outline back and the edit runs again, so that it can be
# discarded; the drawing then holds the polyline and the polygon alone.
sed -n '/^Undone: POLYGONEDIT/,/^Command: POLYGONEDIT/p' out >undone
expect_in undone "outer ring 1: 0.0000,0.0000 10.0000,0.0000 10.0000,5.0000 0.0000,5.0000"
expect_in undone "OxaDbEditInPlaceProfile"
sed -n '/^Undone: POLYGONEDIT/,$p' out | sed -n '/^The edit is closed./,/^Command: POLYGONEDIT/p' >discarded
expect_in discarded "2 found"
expect_not_in discarded "OxaDbEditInPlaceProfile"
# U of a start ends the edit with it: it can start again, and then be discarded.
[ "$(grep -c '^Edit the outline by its grips' out)" -eq 3 ] || fail "an edit did not start"
expect_not_in out "The edit could not"
