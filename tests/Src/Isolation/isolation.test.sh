# The isolation commands from a morvik script, asked for by a sibling module: each starts the
# host's own command with the selection it took, and the host hides and shows the objects.
source "$OXA_SOURCE_DIR/tests/host/app/lib.sh"
client="$OXA_BINARY_DIR/lib/libisolation_client_module.so"
[ -f "$OXA_BINARY_DIR/lib/libOxaCore.so" ] || fail "the module was not built"
[ -f "$client" ] || fail "the client module was not built"

cat >iso.scr <<'SCR'
LINE
0,0
10,0

LINE
0,5
10,5

OxaHideObjects
L

OxaUnIsolateObjects
OxaIsolateObjects
L

OxaUnIsolateObjects
QUIT
SCR
run_module_script iso.scr --module "$client"
[ "$rc" -eq 0 ] || fail "status $rc"
expect_in out 'Command: HIDEOBJECTS'
expect_in out '1 object(s) hidden.'
expect_in out 'Command: ISOLATEOBJECTS'
expect_in out '1 object(s) isolated.'
[ "$(grep -c 'object(s) shown again' out)" -eq 2 ] || fail "the objects were not shown twice"
expect_in out '1 object(s) shown again.'

# Without the client module the commands are not there.
run_module_script iso.scr
expect_in out 'Unknown command "OxaHideObjects"'
echo ok
