# morvik loads the module of the build by default, starts it on the drawing, registers its
# commands under the "OxaCore70" group, and unloads it at QUIT.
source "$OXA_SOURCE_DIR/tests/host/app/lib.sh"
[ -f "$OXA_BINARY_DIR/lib/libOxaCore.so" ] || fail "the module was not built"

printf 'COMMANDGROUP\nOxaCore70\nCOMMANDGROUP\nNoSuchGroup\nQUIT\n' >s.scr
set +e
"$MORVIK" --script s.scr >out 2>&1 </dev/null
rc=$?
set -e
[ "$rc" -eq 0 ] || fail "status $rc"
expect_in out 'Command group "OxaCore70": 16 commands'
expect_in out '  -OxaExportToMorvik'
expect_in out 'No command group "NoSuchGroup".'
expect_not_in out "Cannot load module"
expect_not_in out "Cannot unload module"
expect_not_in out "is not built"

# Without the module the group does not exist.
run_script s.scr
[ "$rc" -eq 0 ] || fail "status $rc without the module"
expect_in out 'No command group "OxaCore70".'
echo ok
