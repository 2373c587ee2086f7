# Two floating viewports of one sheet look at a wall from the front; one is given a display
# configuration of its own. Whichever viewport is worked in (CVPORT, MSPACE, PSPACE), the module
# names its configuration and checks it in the configuration menu, and each viewport keeps
# showing the wall in its own configuration.
source "$(dirname "$0")/lib.sh"
[ -f "$OXA_BINARY_DIR/lib/libOxaCore.so" ] || fail "the module was not built"

# plot_vps TAG: the sheet area of viewport 2 and of viewport 3, each plotted alone.
plot_vps() {
  printf 'PLOT\nLayout1\nWindow\n12,12\n138,198\n%s-2.png\n' "$1"
  printf 'PLOT\nLayout1\nWindow\n152,12\n288,198\n%s-3.png\n' "$1"
}

{
  cat <<'SCR'
OXAWALL
100
2500
0,0
3000,0

OXADISPCONFIG
Standard
LAYOUT
Set
Layout1
MVIEW
10,10
140,200
MVIEW
150,10
290,200
_MSPACE
VPOINT
0,-1,0
CVPORT
3
VPOINT
0,-1,0
_PSPACE
SCR
  plot_vps before
  cat <<'SCR'
_MSPACE
CVPORT
2
OxaDisplayManagerConfigsSelection
3
(list "vp2" (OxaDisplayConfigCurrent))
OxaDisplayManagerConfigsSelection

CVPORT
3
(list "vp3" (OxaDisplayConfigCurrent))
OxaDisplayManagerConfigsSelection

_PSPACE
(list "sheet" (OxaDisplayConfigCurrent))
_MSPACE
(list "back" (getvar "CVPORT") (OxaDisplayConfigCurrent))
SETVAR
CVPORT
2
(list "vp2 again" (OxaDisplayConfigCurrent))
CVPORT
3
LAYOUT
Set
Model
LAYOUT
Set
Layout1
_MSPACE
(list "returned" (getvar "CVPORT") (OxaDisplayConfigCurrent))
_PSPACE
SCR
  plot_vps after
  echo QUIT
} >dc.scr
run_module_script dc.scr
[ "$rc" -eq 0 ] || fail "status $rc"

# The configuration of the viewport worked in, as the switches go.
# current LABEL [CVPORT] NAME: what the module named after the step LABEL.
current() {
  local label=$1 config=${*: -1} port=""
  [ $# -eq 3 ] && port=" $2"
  grep -qE "^\(\"$label\"$port \(<Entity name: [0-9A-F]+> \"$config\"\)\)$" out ||
    fail "after \"$label\" the current configuration is not $config"
}
current vp2 Plan
current vp3 Standard
current sheet Standard
current back 3 Standard
current "vp2 again" Plan
# MSPACE goes back to the viewport last worked in, also after a visit to another layout.
current returned 3 Standard
# The menu checks the configuration of the viewport worked in: its own in viewport 2, none
# (the drawing's default) in viewport 3.
menus() { sed -n '/^Command: OxaDisplayManagerConfigsSelection/,/^Choose an item/p' out; }
[ "$(menus | grep -c '^  3\. \[x\] Plan$')" -eq 1 ] || fail "viewport 2's own configuration was not checked"
[ "$(menus | grep -c '\[x\] None')" -eq 2 ] || fail "a viewport without one of its own did not check None"

for f in before-2 before-3 after-2 after-3; do
  [ -f "$f.png" ] || fail "$f.png was not plotted"
done
# Viewport 2 now shows the wall's plan from the front; viewport 3, worked in last, still shows
# it in the drawing's configuration.
cmp -s before-2.png after-2.png && fail "viewport 2 did not take its configuration"
cmp -s before-3.png after-3.png || fail "viewport 3 changed with the configuration of viewport 2"
exit 0
