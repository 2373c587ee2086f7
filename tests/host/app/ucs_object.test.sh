# UCS OBject takes the object's own coordinate system: an add-on multi-view block's (its place and
# turn), a circle's and an arc's drawn in a turned UCS (their plane), and the world for a line,
# which has none.
source "$(dirname "$0")/lib.sh"

printf '%s\n' LINE 0,0 10,0 '' SAVEAS "$work/part" QUIT >make.scr
run_script make.scr
[ -f part.dwg ] || fail "part.dwg was not written"

# After each UCS OBject, a line from 10,0,0 to 10,0,10 shows the new origin, X and Z in world terms.
probe() { printf '%s\n' UCS OBject "$1" LINE 10,0,0 10,0,10 '' LIST L '' UCS World; }
{
  # The block's line runs from 2000,1000 up to 2000,1010 once the reference is turned by 90 degrees.
  printf '%s\n' INSERT "$work/part.dwg" 5000,5000 1 0 OXAMVBLOCK DESK-MV part '' 2000,1000 90
  printf '%s\n' LINE -500,-500 -400,-500 ''
  # The XZ plane: the circle and the arc stand upright, seen from above as lines along X.
  printf '%s\n' UCS 3point 0,0,0 1,0,0 0,0,1 CIRCLE -2000,0 50 ARC 100,0 150,50 200,0
  printf '%s\n' PLINE 0,0,0 10,0 10,10 '' LIST L '' UCS World
  probe 2000,1005
  printf '%s\n' UCS Origin 500,500 # the line is picked in this UCS
  probe -950,-1000
  probe -1950,0
  probe $'9000,9000\n100,0' # a pick of nothing asks again
  # A UCS turned a quarter round: text typed along its X axis runs along the world's Y.
  printf '%s\n' UCS 3point 0,0,0 0,1,0 -1,0,0 TEXT 5,0 2.5 0 AB LIST L ''
  # An attribute definition as well, its tag placed as TEXT places a text.
  printf '%s\n' ATTDEF '' ROOM Room? 101 7,0 2.5 0 LIST L '' UCS World
  echo QUIT
} >u.scr
run_module_script u.scr
[ "$rc" -eq 0 ] || fail "status $rc"
expect_not_in out "no coordinate system to align with"
grep -E '(from|to) point' out | sed 's/^ *//' >ends
cat >want <<'END'
from point, X=2000.0000 Y=1010.0000 Z=0.0000
to point, X=2000.0000 Y=1010.0000 Z=10.0000
from point, X=10.0000 Y=0.0000 Z=0.0000
to point, X=10.0000 Y=0.0000 Z=10.0000
from point, X=10.0000 Y=0.0000 Z=0.0000
to point, X=10.0000 Y=-10.0000 Z=0.0000
from point, X=10.0000 Y=0.0000 Z=0.0000
to point, X=10.0000 Y=-10.0000 Z=0.0000
END
# The block's system is its insertion point, X along its turn; the line leaves the world UCS
# (not the origin moved before it); the circle and arc give their plane, Z along their normal.
diff want ends >/dev/null || fail "the probe lines are: $(cat ends)"
# The polyline drawn in the turned UCS stands upright too.
[ "$(grep -c 'at point' out)" -eq 3 ] || fail "the polyline has not three vertices"
grep 'at point' out | sed -n 3p | grep -q 'X=10.0000 *Y=0.0000 *Z=10.0000' ||
  fail "the polyline's last vertex is $(grep 'at point' out | sed -n 3p)"
[ "$(grep -c 'rotation angle 90.0000' out)" -eq 2 ] || fail "the text and the tag are not both along the world's Y"
expect_in out "start point, X=0.0000 Y=5.0000 Z=0.0000"
expect_in out "start point, X=0.0000 Y=7.0000 Z=0.0000"
echo ok
