# morvik loads the module of the build by default, starts it on the drawing and ends it at QUIT.
source "$OXA_SOURCE_DIR/tests/host/app/lib.sh"
[ -f "$OXA_BINARY_DIR/lib/libOxaCore.so" ] || fail "the module was not built"

printf 'QUIT\n' >s.scr
set +e
"$MORVIK" --script s.scr >out 2>&1 </dev/null
rc=$?
set -e
[ "$rc" -eq 0 ] || fail "status $rc"
expect_not_in out "Cannot load module"
expect_not_in out "Cannot unload module"
expect_not_in out "is not built"
echo ok
