# Two drawings with the module loaded: the second opened, the first made current again,
# changed and closed with its changes saved; the second goes on working with the module's
# objects, and the first reopens with what was saved.
source "$(dirname "$0")/lib.sh"
[ -f "$OXA_BINARY_DIR/lib/libOxaCore.so" ] || fail "the module was not built"

# In the second drawing a 200 wide wall along y=5000 has a hatch line through (1050,4950).
cat >docs.scr <<'SCR'
OXAWALL
100
2500
0,0
3000,0

SAVEAS
first
NEW
.
OXAWALL
200
2500
0,5000
4000,5000

~drawing 1
OXACOLUMN
500,500
400
400
3000

CLOSE
Yes
DRAWINGS

OXAWALL
200
2500
0,8000
4000,8000

ZOOM
W
1000,4800
1200,5200
1050,4950
LIST

3DORBIT
^C
1050,4950
LIST

SAVEAS
second
OPEN
first.dwg
LIST
ALL

QUIT
SCR
run_module_script docs.scr
[ "$rc" -eq 0 ] || fail "status $rc"
expect_in out 'Saved "first.dwg".'
expect_in out "Closed first.dwg."
awk '/^Command: DRAWINGS/ { on = 1 } on && /^Command: OXAWALL/ { exit } on' out >listed
grep -q "Drawing2.dwg  current" listed || fail "the second drawing is not current after the first closed"
grep -q "first.dwg" listed && fail "the closed drawing is still listed"
grep -qF "1 wall(s) made." out || fail "no wall was made"
[ "$(grep -c '1 wall(s) made.' out)" -eq 3 ] || fail "a wall was not made in the drawing left open"
# The second drawing's walls still show their hatch, before and after an orbit there.
[ "$(grep -A1 '^Command: 1050,4950' out | grep -c '1 found, 1 selected')" -eq 2 ] ||
  fail "the wall of the drawing left open was not picked on its hatch"
expect_in out 'Saved "second.dwg".'
# Reopened, the first drawing holds its wall and the column made after it was current again.
awk '/^Command: OPEN/ { on = 1 } on' out >reopened
grep -q "OxaDbWall" reopened || fail "the reopened drawing lost its wall"
grep -q "base point  X=500.0000  Y=500.0000" reopened || fail "the column made before closing was not saved"
echo ok
