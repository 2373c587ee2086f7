# An annotation scale set through SETVAR CANNOSCALE with the module loaded: the drawing setup
# takes it as the drawing scale, so the drawing opens again at the scale it was left at
# (opening sets the annotation scale from the drawing scale).
source "$(dirname "$0")/lib.sh"
[ -f "$OXA_BINARY_DIR/lib/libOxaCore.so" ] || fail "the module was not built"

# -OxaSyncInsunits gives the drawing its setup object.
cat >scale.scr <<'SCR'
-OXASYNCINSUNITS

SETVAR
CANNOSCALE
1:50
(getvar "CANNOSCALE")
SAVEAS
scaled
OPEN
scaled.dwg
(getvar "CANNOSCALE")
CANNOSCALE
1:20
SAVEAS
again
OPEN
again.dwg
(getvar "CANNOSCALE")
QUIT
SCR
run_module_script scale.scr
[ "$rc" -eq 0 ] || fail "status $rc"
expect_in out 'Saved "scaled.dwg".'
# Set by SETVAR, then by the name typed at the prompt; reopened at each.
answers=$(grep -A2 '^Command: (getvar "CANNOSCALE")' out | grep '^"' | tr '\n' ' ')
[ "$answers" = '"1:50" "1:50" "1:20" ' ] || fail "the annotation scale read back as $answers"
echo ok
