# VPOINT turns the view of the model and of a floating viewport: a wall plotted from the front shows its height.
source "$OXA_SOURCE_DIR/tests/host/app/lib.sh"
[ -f "$OXA_BINARY_DIR/lib/libOxaCore.so" ] || fail "the module was not built"

cat >vp.scr <<'SCR'
OXAWALL
100
2500
0,0
3000,0

PLOT
Model
Extents
plan.png
VPOINT
0,-1,0
(getvar "VIEWDIR")
PLOT
Model
Extents
front.png
VPOINT
R
0
90
(getvar "VIEWDIR")
LAYOUT
Set
Layout1
MVIEW
10,10
290,200
PLOT
Layout1
Extents
sheet-plan.png
_MSPACE
VPOINT
0,-1,0
_PSPACE
PLOT
Layout1
Extents
sheet-front.png
_PSPACE
VPOINT
QUIT
SCR
run_module_script vp.scr
[ "$rc" -eq 0 ] || fail "status $rc"
size() { grep -F "to \"$1\"" "$work/out" | sed 's/.*(\([0-9]*\) x \([0-9]*\)).*/\1 \2/'; }
read -r pw ph <<<"$(size plan.png)"
read -r fw fh <<<"$(size front.png)"
# Seen from above the wall is 3000 by 100, from the front 3000 by 2500.
[ "$ph" -lt $((pw / 10)) ] || fail "the plan plot is $pw x $ph"
awk -v w="$fw" -v h="$fh" 'BEGIN { r = h / w; exit !(r > 0.75 && r < 0.92) }' || fail "the front plot is $fw x $fh"
expect_in out "(0.0 -1.0 0.0)"
expect_in out "(0.0 0.0 1.0)"
# The floating viewport looks from the front too.
[ -f sheet-plan.png ] && [ -f sheet-front.png ] || fail "the layout was not plotted"
cmp -s sheet-plan.png sheet-front.png && fail "turning the floating viewport changed nothing on the sheet"
expect_in out "The paper of a layout is seen from above only"

# PLACEVIEW: the front of the wall at 1:20 on a sheet, a viewport as large as the front at that scale.
cat >pv.scr <<'SCR'
OXAWALL
100
2500
0,0
3000,0

PLACEVIEW
LAYOUT
Set
Layout1
PLACEVIEW
Front
150,100
0.05
PLOT
Layout1
Extents
placed.png
QUIT
SCR
run_module_script pv.scr
[ "$rc" -eq 0 ] || fail "status $rc"
expect_in out "** Command not allowed in Model Tab **"
expect_in out "Placed the Front view."
read -r vw vh <<<"$(size placed.png)"
awk -v w="$vw" -v h="$vh" 'BEGIN { r = h / w; exit !(r > 0.8 && r < 0.87) }' || fail "the placed front view plots $vw x $vh"
echo ok
