# OFFSET and ARRAY at the command line: copies where they belong, with the properties of what they copy.
source "$(dirname "$0")/lib.sh"

cat >oa.scr <<'SCR'
LAYER
Make
A
Color
3
A

LINE
0,0
10,0

OFFSET
2
5,0
5,5
5,0
5,-5

TEXT
0,100
5
0
note
OFFSET
1
0,100
0,0

CIRCLE
50,50
10
OFFSET
3
60,50
100,100
60,50
50,50

OFFSET
20
60,50
50,50

ARRAY
L

Rectangular
2
3
100
200
ARRAY
L

Polar
0,0
4
360
LIST
ALL

QUIT
SCR
run_script oa.scr
[ "$rc" -eq 0 ] || fail "status $rc"
grep -q "from point, X=0.0000 Y=2.0000" out || fail "no offset line on the upper side"
grep -q "from point, X=0.0000 Y=-2.0000" out || fail "no offset line on the lower side"
grep -A1 "X=50.0000 Y=50.0000" out | grep -q "radius 13.0000" || fail "no larger circle outside"
grep -A1 "X=50.0000 Y=50.0000" out | grep -q "radius 7.0000" || fail "no smaller circle inside"
expect_in out "The offset distance is larger than the radius on that side."
expect_in out "Only lines, circles and arcs can be offset."
# 2 rows 100 apart by 3 columns 200 apart: 5 copies; a full polar turn of 4: 3 more, a quarter apart.
expect_in out "5 copies made."
expect_in out "3 copies made."
for at in "X=450.0000 Y=150.0000" "X=-150.0000 Y=450.0000" "X=-450.0000 Y=-150.0000" "X=150.0000 Y=-450.0000"; do
  grep -q "center point, $at" out || fail "no circle at $at"
done
# Every copy is on the layer of what it copies.
[ "$(grep -c 'Layer: "A"' out)" -eq "$(grep -c 'KoDb[A-Za-z]*  Layer:' out)" ] || fail "a copy left layer A"
echo ok
