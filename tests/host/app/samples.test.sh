# The bundled sample scripts run cleanly and make the drawing the demo lists.
source "$(dirname "$0")/lib.sh"
samples="$OXA_SOURCE_DIR/samples"

# The office holds the product's objects: its script needs the module's commands.
for s in make-desk make-office; do
  run_module_script "$samples/$s.scr"
  [ "$rc" -eq 0 ] || fail "$s: status $rc"
  # Every answer fitted its prompt: nothing refused, unknown or failed.
  if grep -E 'Unknown command|Requires|Cannot|not found|Invalid|must be|on one line' out >&2; then
    fail "$s: a line of the script was refused"
  fi
done
[ -s desk.dwg ] && [ -s office.dwg ] || fail "sample drawings missing"

printf 'LIST\nALL\n\nQUIT\n' >list.scr
run_script list.scr office.dwg
for kind in "KoDbPolyline:2" "KoDbLine:2" "KoDbArc:2" "KoDbCircle:2" "KoDbBlockReference:2" "KoDbText:3"; do
  n=$(grep -c "^ *${kind%%:*}  Layer:" out || true)
  [ "$n" -eq "${kind##*:}" ] || fail "office.dwg holds $n ${kind%%:*}, expected ${kind##*:}"
done
expect_in out 'KoDbBlockReference  Layer: "FURNITURE"'
# Without the module its objects are proxies; with it they read as themselves.
n=$(grep -c '^ *KoDbProxyEntity  Layer:' out || true)
[ "$n" -eq 5 ] || fail "office.dwg read without the module holds $n proxies, expected 5"
run_module_script list.scr office.dwg
for kind in "OxaDbWall:1" "OxaDbColumn:2" "OxaDbEntRef:1" "OxaDbMvBlockRef:1" "KoDbProxyEntity:0"; do
  n=$(grep -c "^ *${kind%%:*}  Layer:" out || true)
  [ "$n" -eq "${kind##*:}" ] || fail "office.dwg read with the module holds $n ${kind%%:*}, expected ${kind##*:}"
done
expect_in out 'OxaDbWall  Layer: "A-WALL"'

# Written as DXF, a third-party reader opens it with the same contents.
printf 'DXFOUT\noffice.dxf\nQUIT\n' >dxf.scr
run_script dxf.scr office.dwg
[ "$rc" -eq 0 ] || fail "DXFOUT: status $rc"
[ -s office.dxf ] || fail "DXFOUT wrote no DXF"
/usr/bin/python3 - office.dxf <<'PY' || fail "the DXF does not read back as the drawing"
import collections, sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
errors = doc.audit().errors
kinds = collections.Counter(e.dxftype() for e in doc.modelspace())
# The product's objects, as proxies, come as the plain graphics of their plan: the wall's
# faces, caps and 30 hatch lines, each column's outline and cross, the multi-view block's desk.
want = {"POLYLINE": 3, "LINE": 40, "ARC": 2, "CIRCLE": 3, "INSERT": 3, "TEXT": 3}
layers = {l.dxf.name for l in doc.layers}
ok = not errors and dict(kinds) == want and "desk" in doc.blocks and {"WALLS", "DOORS", "FURNITURE", "TEXT"} <= layers
if not ok:
    print("audit errors:", [e.message for e in errors], "entities:", dict(kinds), "layers:", sorted(layers))
sys.exit(0 if ok else 1)
PY
echo ok
