# The version and drawing-unit commands from a morvik script: the versions are printed, a change
# from millimeters to meters rescales the drawing when asked, and the new unit is kept in the
# drawing file (it is the default the next time).
source "$OXA_SOURCE_DIR/tests/host/app/lib.sh"
[ -f "$OXA_BINARY_DIR/lib/libOxaCore.so" ] || fail "the module was not built"

cat >units.scr <<'SCR'
LINE
0,0
2000,0

OxaVersion
OxaDwgVersion
-OxaDwgUnits
3
2
0
No
Yes
-OxaDwgUnits
6





Yes
No
SAVEAS
u.dwg
QUIT
SCR
run_module_script units.scr
[ "$rc" -eq 0 ] || fail "status $rc"
expect_in out 'OxaCore70 (OxaCore) 7.0.0'
expect_in out 'OxaBase70 (OxaBase) 7.0.0'
expect_in out 'Drawing version stamp: 7.0.0, file version 7'
expect_in out '  6. meters'
expect_in out 'Rescale the objects of the drawing to the new units?'
expect_not_in out 'not 100% successful'
[ -s u.dwg ] || fail "the drawing was not saved"

printf 'LIST\nALL\n\n-OxaDwgUnits\n^C\n-OxaDwgUnits\n\n\n\n\n\nQUIT\n' >again.scr
run_module_script again.scr u.dwg
[ "$rc" -eq 0 ] || fail "status $rc on the saved drawing"
expect_in out 'to point, X=2.0000 Y=0.0000'
expect_in out 'Enter the drawing unit <6>:'
# Kept unit: no rescale question and scale-on-insert stays No.
expect_not_in out 'Rescale the objects'
expect_in out 'Scale objects inserted from other drawings to these units? [Yes/No] <No>:'
echo ok
