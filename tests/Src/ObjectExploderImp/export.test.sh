# The export at the morvik command line on the office sample of make_samples, as made (its viewports
# on a locked layer) and with every layer locked: the plain drawing holds no add-on object, class,
# dictionary or extended data and keeps the user's lock states, the samples (on disk and open) stay
# as they were, nothing is left behind, and its DXF form reads and audits cleanly in a third-party
# reader.
source "$OXA_SOURCE_DIR/tests/host/app/lib.sh"
[ -f "$OXA_BINARY_DIR/lib/libOxaCore.so" ] || fail "the module was not built"

"$OXA_BINARY_DIR/bin/make_samples" "$work" >/dev/null && [ -s office.dwg ] || fail "the office sample was not made"
before=$(md5sum office.dwg site.dwg)

cat >check.py <<'PY'
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
errors = doc.audit().errors
count = sum(1 for _ in doc.modelspace())
if errors or count == 0:
    print("audit errors:", [e.message for e in errors], "entities:", count)
    sys.exit(1)
# Every layer the user has keeps its lock state; the layers of the views are the export's own.
user = {l.dxf.name: l.is_locked() for l in ezdxf.readfile(sys.argv[2]).layers}
plain = {l.dxf.name: l.is_locked() for l in doc.layers}
changed = [n for n in user if n in plain and plain[n] != user[n]]
if changed or not any(user.values()):
    print("lock states changed:", changed, "locked in the drawing:", [n for n, v in user.items() if v])
    sys.exit(1)
PY

# case | commands before the export, ';' between them (<enter> an empty answer)
while IFS='|' read -r label commands; do
  # Enter at the options, Enter for the proposed name beside the drawing; the open drawing is written
  # out before and after, to compare what the user has in front of them.
  rm -f KOVA-office.dwg open-*.dxf plain.dxf
  IFS=';' read -r -a setup <<<"$commands"
  setup=("${setup[@]/#<enter>/}")
  printf '%s\n' "${setup[@]}" DXFOUT open-before.dxf -OxaExportToMorvik '' '' DXFOUT open-after.dxf QUIT >export.scr
  run_module_script export.scr office.dwg
  [ "$rc" -eq 0 ] || fail "$label: status $rc"
  [ -s KOVA-office.dwg ] || fail "$label: no exported drawing"
  [ "$(md5sum office.dwg site.dwg)" = "$before" ] || fail "$label: a sample changed"
  [ -s open-before.dxf ] && cmp -s open-before.dxf open-after.dxf || fail "$label: the open drawing changed"
  leftovers=$(ls | grep -E '^(Oxa|ZEB)' || true)
  [ -z "$leftovers" ] || fail "$label: left behind: $leftovers"

  # Read without the module nothing of the add-on is there: no proxy, no product class.
  printf 'LIST\nALL\n\nQUIT\n' >list.scr
  run_script list.scr KOVA-office.dwg
  expect_not_in out 'KoDbProxyEntity'
  expect_not_in out 'OxaDb'
  grep -q '^ *KoDb[A-Za-z]*  Layer:' out || fail "$label: the plain drawing is empty"

  printf '%s\n' DXFOUT plain.dxf QUIT >dxf.scr
  run_script dxf.scr KOVA-office.dwg
  [ -s plain.dxf ] || fail "$label: no DXF written"
  if grep -qiE 'OXA_|OxaDb|KOOXA' plain.dxf; then fail "$label: the DXF still names the add-on"; fi
  if grep -qE 'OXAGUIBASE' plain.dxf; then fail "$label: the DXF still holds the add-on's viewport or reference data"; fi
  /usr/bin/python3 check.py plain.dxf open-after.dxf || fail "$label: the DXF does not read back cleanly"
done <<'TABLE'
as made|REGEN
every layer locked|LAYER;LOck;*;<enter>
TABLE
echo ok
