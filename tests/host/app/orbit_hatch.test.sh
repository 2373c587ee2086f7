# Orbiting a drawing with walls: their hatching is off while the orbit runs and back once it
# ends, however it ends. A pick on a hatch line finds the wall only while the hatch is drawn.
source "$(dirname "$0")/lib.sh"
[ -f "$OXA_BINARY_DIR/lib/libOxaCore.so" ] || fail "the module was not built"

# A wall 100 wide along X: one of its hatch lines crosses (1075,25), which lies 25 from
# either face; (1050,25) lies near no line of the wall.
cat >orbit.scr <<'SCR'
OXAWALL
100
2500
0,0
3000,0

ZOOM
W
1000,-100
1200,100
1075,25
LIST

1050,25
3DORBIT
^C
1075,25
LIST

3DORBIT

1075,25
LIST

3DORBIT
30,20

VPOINT
0,0,1
ZOOM
W
1000,-100
1200,100
1075,25
LIST

QUIT
SCR
run_module_script orbit.scr
[ "$rc" -eq 0 ] || fail "status $rc"
# Before any orbit, after a cancelled one, after one ended at once and after a turning one.
[ "$(grep -c '^Command: 1075,25' out)" -eq 4 ] || fail "the script did not run through"
[ "$(grep -A1 '^Command: 1075,25' out | grep -c '1 found, 1 selected')" -eq 4 ] ||
  fail "a pick on a hatch line missed the wall after an orbit"
[ "$(grep -c 'OxaDbWall' out)" -eq 4 ] || fail "LIST did not show the wall each time"
# The control: a point near no line of the wall picks nothing.
grep -A1 '^Command: 1050,25' out | grep -qF '0 found' || fail "a pick beside every line found something"
