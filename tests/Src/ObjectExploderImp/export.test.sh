# The export at the morvik command line on the office sample of make_samples: the plain drawing
# holds no add-on object, class, dictionary or extended data, the samples (on disk and open) stay as
# they were, nothing is left behind, and its DXF form reads and audits cleanly in a third-party reader.
source "$OXA_SOURCE_DIR/tests/host/app/lib.sh"
[ -f "$OXA_BINARY_DIR/lib/libOxaCore.so" ] || fail "the module was not built"

"$OXA_BINARY_DIR/bin/make_samples" "$work" >/dev/null && [ -s office.dwg ] || fail "the office sample was not made"
before=$(md5sum office.dwg site.dwg)

# Enter at the options, Enter for the proposed name beside the drawing; the open drawing is written
# out before and after, to compare what the user has in front of them.
printf '%s\n' DXFOUT open-before.dxf -OxaExportToMorvik '' '' DXFOUT open-after.dxf QUIT >export.scr
run_module_script export.scr office.dwg
[ "$rc" -eq 0 ] || fail "status $rc"
[ -s KOVA-office.dwg ] || fail "no exported drawing"
[ "$(md5sum office.dwg site.dwg)" = "$before" ] || fail "a sample changed"
[ -s open-before.dxf ] && cmp -s open-before.dxf open-after.dxf || fail "the open drawing changed"
leftovers=$(ls | grep -E '^(Oxa|ZEB)' || true)
[ -z "$leftovers" ] || fail "left behind: $leftovers"

# Read without the module nothing of the add-on is there: no proxy, no product class.
printf 'LIST\nALL\n\nQUIT\n' >list.scr
run_script list.scr KOVA-office.dwg
expect_not_in out 'KoDbProxyEntity'
expect_not_in out 'OxaDb'
grep -q '^ *KoDb[A-Za-z]*  Layer:' out || fail "the plain drawing is empty"

printf '%s\n' DXFOUT plain.dxf QUIT >dxf.scr
run_script dxf.scr KOVA-office.dwg
[ -s plain.dxf ] || fail "no DXF written"
if grep -qiE 'OXA_|OxaDb|KOOXA' plain.dxf; then fail "the DXF still names the add-on"; fi
/usr/bin/python3 - plain.dxf <<'PY' || fail "the DXF does not read back cleanly"
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
errors = doc.audit().errors
count = sum(1 for _ in doc.modelspace())
if errors or count == 0:
    print("audit errors:", [e.message for e in errors], "entities:", count)
sys.exit(0 if not errors and count else 1)
PY
echo ok
