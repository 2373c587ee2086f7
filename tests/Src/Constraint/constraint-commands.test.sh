# The host's constraint and dimension commands run from a script with the module following
# them: TAB during a pick is the module's (the host takes the key), the constraints land in the
# drawing and come back with it.
source "$OXA_SOURCE_DIR/tests/host/app/lib.sh"

cat >"$work/add.scr" <<'SCR'
LINE
0,0
10,0

LINE
0,5
10,5

gcParallel
~move 5,0
~key TAB
5,0
~key TAB
5,5
AUTOCONSTRAIN
ALL

SAVEAS
constrained.dwg
QUIT
SCR
run_module_script "$work/add.scr"
[ "$rc" -eq 0 ] || fail "status $rc"
expect_in "$work/out" "Constraint added."
expect_in "$work/out" "2 constraint(s) added."
[ -f "$work/constrained.dwg" ] || fail "drawing not saved"

cat >"$work/again.scr" <<'SCR'
gcFix
~key TAB
5,5
DIMLINEAR

~keydown TAB
~keydown TAB
~keyup TAB
5,0
5,-3
DIMALIGNED
0,5
10,5
5,8
LIST
ALL

QUIT
SCR
run_module_script "$work/again.scr" "$work/constrained.dwg"
[ "$rc" -eq 0 ] || fail "status $rc after reopening"
expect_in "$work/out" "Constraint added."
expect_in "$work/out" "KoDbRotatedDimension"
expect_in "$work/out" "KoDbAlignedDimension"
echo ok
