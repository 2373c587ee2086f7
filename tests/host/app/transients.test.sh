# What a drag shows: TRANSIENTS lists it and a PLOT run inside the drag draws it, as the drawing
# will be once the drag ends there; the module is loaded, as a user has it.
source "$(dirname "$0")/lib.sh"

printf '%s\n' CIRCLE 5,5 3 LINE 0,0 10,0 '' SAVEAS "$work/part" QUIT >make.scr
run_script make.scr
[ -f part.dwg ] || fail "part.dwg was not written"

# Plots of one fixed window, so that they can be compared pixel by pixel.
plot() { printf '%s\n' "$1" Model Window -10,-10 150,60 "$2"; }
{
  printf '%s\n' LINE -10,-10 150,60 ''
  plot PLOT before.png
  printf '%s\n' INSERT "$work/part.dwg" '~move 40,20' "'TRANSIENTS" '~move 100,20' "'TRANSIENTS"
  plot "'PLOT" during.png
  printf '%s\n' 100,20 1 0 TRANSIENTS
  plot PLOT after.png
  printf '%s\n' INSERT part '~move 60,0' ^C TRANSIENTS QUIT
} >drag.scr
run_module_script drag.scr
[ "$rc" -eq 0 ] || fail "status $rc"
# The reference follows the cursor: drawn where the last move put it, its circle and line each a line.
expect_in out "Viewport 2 transient 1 (short-term) colour 7 circle at 45.0000,25.0000,0.0000 radius 3.0000"
expect_in out "Viewport 2 transient 1 (short-term) colour 7 polyline: 100.0000,20.0000,0.0000 110.0000,20.0000,0.0000"
expect_in out "2 shown over the drawing."
expect_in out "Resuming command."
# Once inserted, and after a cancelled drag, nothing is left on screen.
[ "$(grep -c 'Nothing is shown over the drawing.' out)" -eq 2 ] || fail "a drag left its graphics on screen"
[ -f before.png ] && [ -f during.png ] && [ -f after.png ] || fail "a plot is missing"
cmp -s before.png during.png && fail "the plot during the drag does not show the dragged reference"
python3 "$OXA_SOURCE_DIR/tests/host/plot/pngdiff.py" during.png after.png 0 >diff || fail "the drag plots unlike the inserted reference: $(cat diff)"
echo ok
