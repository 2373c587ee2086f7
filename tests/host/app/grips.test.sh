# Grips of the pick-first set at the command line: GRIPLIST, hover, a stretch by number and by
# point, a typed distance, the space bar to the other modes, ^C, U and GRIPS.
source "$(dirname "$0")/lib.sh"

cat >g.scr <<'SCR'
LINE
0,0
10,0

CIRCLE
30,0
5
2,0
30,5
GRIPLIST
~move 10.1,0.1
~grip 3
~move 12,3
15,5
LIST
U
35,0
35,0
~move 40,0
^C
LIST
3,0
10,0
~move 10,9
4

LIST
U
3,0
10,0
~key SPACE
~key SPACE
90
LIST
U
3,0
25,0
~grip 4
~key SPACE
~key SPACE
~key SPACE
2
GRIPLIST
~grip 1
~key SPACE
~key SPACE
~key SPACE
~key SPACE
~key SPACE
X
GRIPS
0
GRIPLIST
QUIT
SCR
run_script g.scr
[ "$rc" -eq 0 ] || fail "status $rc"
# Numbered grips of both objects, each with its object, kind and point.
expect_in out "  1  #22  KoDbLine  end  0.0000,0.0000,0.0000"
expect_in out "  2  #22  KoDbLine  mid  5.0000,0.0000,0.0000"
expect_in out "  4  #23  KoDbCircle  center  30.0000,0.0000,0.0000"
expect_in out "  6  #23  KoDbCircle  quadrant  30.0000,5.0000,0.0000"
expect_in out "Grip 3 hovered."
# Grip 3 stretched to a point: only that end moves.
expect_in out "** STRETCH **"
expect_in out "to point, X=15.0000 Y=5.0000 Z=0.0000"
expect_in out "Undone: GRIP_STRETCH"
# A quadrant dragged and cancelled leaves the circle as it was.
expect_in out "radius 5.0000"
expect_not_in out "radius 10.0000"
# The end picked by its point, dragged upward and given a typed distance of 4 lands 4 above it.
expect_in out "Grip: 10.0000,4.0000,0.0000"
expect_in out "to point, X=10.0000 Y=4.0000 Z=0.0000"
# The space bar twice goes to ROTATE: 90 turns the selection about the grip.
expect_in out "** MOVE **"
expect_in out "** ROTATE **"
expect_in out "Undone: GRIP_ROTATE"
expect_in out "from point, X=10.0000 Y=-10.0000 Z=0.0000"
# SCALE by 2 about the circle's centre scales the whole selection.
expect_in out "** SCALE **"
expect_in out "  3  #22  KoDbLine  end  -10.0000,0.0000,0.0000"
expect_in out "  5  #23  KoDbCircle  quadrant  40.0000,0.0000,0.0000"
# The space bar steps through all five modes and back to STRETCH.
expect_in out "** MIRROR **"
modes=$(grep '^\*\* ' out | tail -6 | tr -d '* ' | tr '\n' ' ')
[ "$modes" = "STRETCH MOVE ROTATE SCALE MIRROR STRETCH " ] || fail "modes stepped: $modes"
expect_in out "Grips are not shown (PICKFIRST or GRIPS is 0)."
