# EXPLODE, MREDO, UCS and 3DORBIT at the command line, with the module loaded as a user has it.
source "$(dirname "$0")/lib.sh"

cat >c.scr <<'SCR'
CIRCLE
0,0
5
PLINE
0,0
10,0
10,10

EXPLODE
ALL

LIST
ALL

U
U
MREDO
All
LIST
ALL

UCS
3point
100,0
100,10
90,0
(getvar "WORLDUCS")
UCS
Previous
(getvar "WORLDUCS")
OXACOLUMN
2000,1000
400
400
3000

UCS
OBject
2000,1000
(getvar "WORLDUCS")
UCS

3DORBIT
0,-90

(getvar "VIEWDIR")
3DORBIT
90,0
^C
(getvar "VIEWDIR")
QUIT
SCR
run_module_script c.scr
[ "$rc" -eq 0 ] || fail "status $rc"
# The polyline became its two lines; the circle cannot be exploded and stays.
expect_in out "1 exploded, 1 could not be exploded."
awk '/^Command: LIST/ { n++ } n == 1' out | sed '/^Command: U$/q' >first
[ "$(grep -c 'KoDbLine' first)" -eq 2 ] && [ "$(grep -c 'KoDbCircle' first)" -eq 1 ] || fail "EXPLODE left: $(grep -o 'KoDb[A-Za-z0-9]*' first | tr '\n' ' ')"
grep -q 'KoDb2dPolyline\|KoDbPolyline' first && fail "the exploded polyline is still there"
# Two steps undone, both redone: the lines are back.
expect_in out "2 actions redone."
awk '/^Command: LIST/ { n++ } n == 2' out | sed '/^Command: UCS$/q' >second
[ "$(grep -c 'KoDbLine' second)" -eq 2 ] || fail "MREDO did not bring the lines back"
# UCS: a turned one, then the previous (world); OBject asks for the object and takes the column.
[ "$(grep -A2 'getvar "WORLDUCS"' out | sed -n 3p)" = 0 ] || fail "3point should leave the world UCS"
[ "$(grep -A2 'getvar "WORLDUCS"' out | sed -n 7p)" = 1 ] || fail "Previous should bring the world UCS back"
expect_in out "Select object to align UCS: 2000,1000"
expect_not_in out "no coordinate system to align with"
# The orbit turned the plan to the front; a cancelled orbit leaves the view as it was.
[ "$(grep -c '(0.0 -1.0 6.12323e-17)' out)" -eq 2 ] || fail "the view is not the front one after each orbit"
echo ok
