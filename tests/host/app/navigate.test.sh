# -VIEW Orthographic and the orbit family's 3DORBITTRANSPARENT, 3DZOOM and NAVSWHEEL turn, zoom and
# pan the view; a cancel leaves it as it was. The module is loaded, as a user has it.
source "$(dirname "$0")/lib.sh"

cat >n.scr <<'SCR'
3DZOOM
2
~move 0,0
~move 0,50

(getvar "VIEWSIZE")
3DZOOM
4
^C
(getvar "VIEWSIZE")
NAVSWHEEL
Zoom
0.5

Pan
10,0

Orbit
0,-90


(getvar "VIEWSIZE")
(getvar "VIEWCTR")
(getvar "VIEWDIR")
LINE
0,0
'3DORBITTRANSPARENT
90,0

10,0

(getvar "VIEWDIR")
-VIEW
O
Left
(getvar "VIEWDIR")
-VIEW
Orthographic

(getvar "VIEWDIR")
(getvar "VIEWCTR")
NAVSWHEEL
Pan
5,5
^C
(getvar "VIEWCTR")
QUIT
SCR
run_module_script n.scr
[ "$rc" -eq 0 ] || fail "status $rc"
# Each value a (getvar ...) printed, in order.
awk 'want && NF { print; want = 0 } /^Command: \(getvar/ { want = 1 }' out >values
cat >want <<'END'
25.0
25.0
50.0
(-10.0 0.0 0.0)
(0.0 -1.0 6.12323e-17)
(1.0 -6.12323e-17 6.12323e-17)
(-1.0 0.0 0.0)
(0.0 0.0 1.0)
END
# A factor of 2 and a drag up half the view (half the height: 2 again); a cancelled zoom; the
# wheel's zoom out by half, pan and orbit to the front; an orbit inside LINE, which goes on.
head -8 values | diff want - >/dev/null || fail "the view values are: $(tr '\n' ' ' <values)"
expect_in out "Resuming command."
expect_in out "Specify next point or [Undo]: 10,0"
# A cancelled wheel leaves the view as it was.
[ "$(sed -n 9p values)" = "$(sed -n 10p values)" ] || fail "a cancelled pan moved the view: $(sed -n 9,10p values | tr '\n' ' ')"

# -VIEW in a floating viewport turns that viewport; the paper itself is seen from above only.
cat >vp.scr <<'SCR'
OXAWALL
100
2500
0,0
3000,0

LAYOUT
Set
Layout1
MVIEW
10,10
290,200
-VIEW
PLOT
Layout1
Extents
sheet-plan.png
MSPACE
-VIEW
Orthographic
Front
PSPACE
PLOT
Layout1
Extents
sheet-front.png
QUIT
SCR
run_module_script vp.scr
[ "$rc" -eq 0 ] || fail "status $rc"
expect_in out "The paper of a layout is seen from above only"
[ -f sheet-plan.png ] && [ -f sheet-front.png ] || fail "the layout was not plotted"
cmp -s sheet-plan.png sheet-front.png && fail "-VIEW Front changed nothing in the floating viewport"
echo ok
