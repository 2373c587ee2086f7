# Drawings saved by another product version, opened while morvik runs a script: the warnings are
# printed instead of shown, a drawing saved again is of the current version, and on a drawing of
# a newer version the module's commands are refused before they start while host commands run.
source "$OXA_SOURCE_DIR/tests/host/app/lib.sh"
[ -f "$OXA_BINARY_DIR/lib/libOxaCore.so" ] || fail "the module was not built"
stamp="$OXA_BINARY_DIR/bin/stamp_version"
[ -x "$stamp" ] || fail "stamp_version was not built"

printf 'LINE\n0,0\n10,0\n\nSAVEAS\nplain.dwg\nQUIT\n' >make.scr
run_module_script make.scr
[ "$rc" -eq 0 ] && [ -s plain.dwg ] || fail "the drawing was not made"
"$stamp" plain.dwg v6.dwg 6 || fail "no drawing of version 6"
"$stamp" plain.dwg v8.dwg 8 || fail "no drawing of version 8"
! "$stamp" plain.dwg bad.dwg 0 2>/dev/null || fail "version 0 was stamped"

# The messages of each warning, one block each, as the script's log shows them.
earlier='Enter name of drawing to open: v6.dwg
This drawing was saved by an earlier version of the product.

Objects of the earlier version are brought up to date when they are changed.
Saving the drawing writes the current file version.
'
newer='Enter name of drawing to open: v8.dwg
This drawing was saved by a newer version of the product.

Objects of the newer version are shown as proxies and cannot be edited.
'

cat >open.scr <<'SCR'
OPEN
v6.dwg
SAVEAS
v6-saved.dwg
OPEN
v6-saved.dwg
OPEN
plain.dwg
OPEN
v8.dwg
-OxaExportToMorvik

LINE
0,0
5,5

QUIT
SCR
run_module_script open.scr
[ "$rc" -eq 0 ] || fail "status $rc"
# A block of lines must stand in the log as it is.
expect_block() { python3 -c 'import sys; sys.exit(0 if open(sys.argv[1]).read().find(sys.argv[2]) >= 0 else 1)' out "$1" || fail "missing: $1"; }
expect_block "$earlier"
expect_block "$newer"
[ "$(grep -c 'saved by an earlier version' out)" -eq 1 ] || fail "the drawing saved again still warns"
[ "$(grep -c 'saved by a newer version of the product\.$' out)" -eq 1 ] || fail "the newer version warned more than once"
expect_not_in out "Choose a button <1>: SAVEAS"
# The module's command on the newer drawing is refused; the host's own command runs.
expect_in out "its commands cannot change it"
expect_in out "*The drawing is locked: -OxaExportToMorvik was not started.*"
expect_not_in out "*The drawing is locked: LINE"
expect_in out "Specify next point or [Undo]: 5,5"

# Without the module nothing knows of product versions.
run_script open.scr
expect_not_in out "version of the product"
echo ok
