# The export at the morvik command line, from the paper of Layout1, in each file version it offers:
# the plain drawing carries the chosen version and nothing of the add-on, the sample stays as it
# was, nothing is left behind, and its DXF form audits cleanly in a third-party reader with the same
# entities on each layer.
source "$OXA_SOURCE_DIR/tests/host/app/lib.sh"
[ -f "$OXA_BINARY_DIR/lib/libOxaCore.so" ] || fail "the module was not built"

run_module_script "$OXA_SOURCE_DIR/samples/make-office.scr"
[ "$rc" -eq 0 ] && [ -s office.dwg ] || fail "the office sample was not made"
before=$(md5sum office.dwg)

# The version number stored after the file's magic and layout words (host/db/README.md).
file_version() { od -An -t d2 -j 10 -N 2 "$1" | tr -d ' '; }

assert_sample_untouched() {
  [ "$(md5sum office.dwg)" = "$before" ] || fail "$1: the sample changed"
  local left
  left=$(ls | grep -E '^(Oxa|ZEB)|\.(tmp|dwl|dwl2|bak)$' || true)
  [ -z "$left" ] || fail "$1: left behind: $left"
}

# Per-layer entity counts as LIST shows them in the read-back drawing (model and paper space), "layer count" sorted.
list_counts() { sed -n 's/^ *KoDb[A-Za-z]*  Layer: "\(.*\)"$/\1/p' out | sort | uniq -c | awk '{print $2, $1}'; }

# Audits a DXF file and prints its per-layer entity counts over model and paper space, as list_counts.
cat >dxf_counts.py <<'PY'
import collections
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
errors = doc.audit().errors
if errors:
    print("audit errors:", [e.message for e in errors], file=sys.stderr)
    sys.exit(1)
counts = collections.Counter(e.dxf.layer for layout in doc.layouts for e in layout)
for layer in sorted(counts):
    print(layer, counts[layer])
PY

# From 2000 on, each floating viewport of the layouts gets a layer and a block of its own, named by
# the long format. Older versions explode for the viewport the export steps into only, on the
# objects' own layers.
cat >views.py <<'PY'
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
floating = [v for v in doc.layout("Layout1").query("VIEWPORT") if v.dxf.id > 1]
names = ["OxaObjExplode_Layout1_Vport_" + v.dxf.handle for v in floating]
if not names:
    sys.exit("no floating viewport in Layout1")
for name in names:
    if name not in doc.layers or name not in doc.blocks or len(doc.blocks.get(name)) == 0:
        sys.exit("no layer and filled block " + name)
PY

# keyword  version number  DXF allowed
while read -r keyword number dxf; do
  name="plain-$keyword"
  printf '%s\n' LAYOUT Set Layout1 -OxaExportToMorvik Format "$keyword" '' "$name" QUIT >export.scr
  run_module_script export.scr office.dwg
  [ "$rc" -eq 0 ] || fail "$keyword: status $rc"
  expect_not_in out 'Error:'
  [ -s "$name.dwg" ] || fail "$keyword: no exported drawing"
  assert_sample_untouched "$keyword"
  [ "$(file_version "$name.dwg")" = "$number" ] || fail "$keyword: written as version $(file_version "$name.dwg")"

  # Model space, then the paper space of Layout1 (its viewports).
  printf 'LAYOUT\nSet\nModel\nLIST\nALL\n\nLAYOUT\nSet\nLayout1\nLIST\nALL\n\nQUIT\n' >list.scr
  run_script list.scr "$name.dwg"
  [ "$rc" -eq 0 ] || fail "$keyword: the plain drawing does not read back"
  expect_not_in out 'KoDbProxyEntity'
  expect_not_in out 'OxaDb'
  counts=$(list_counts)
  [ -n "$counts" ] || fail "$keyword: the plain drawing is empty"
  if [ "$number" -lt 23 ]; then
    expect_not_in out 'Layer: "OxaObjExplode_'
    expect_not_in out 'Layer: "X_Layout1_'
  fi
  [ "$dxf" = yes ] || continue

  printf '%s\n' DXFOUT "$name.dxf" QUIT >dxf.scr
  run_script dxf.scr "$name.dwg"
  [ -s "$name.dxf" ] || fail "$keyword: no DXF written"
  if grep -qiE 'OXA_|OxaDb|KOOXA' "$name.dxf"; then fail "$keyword: the DXF still names the add-on"; fi
  dxf_counts=$(/usr/bin/python3 dxf_counts.py "$name.dxf") || fail "$keyword: the DXF does not audit cleanly"
  [ "$dxf_counts" = "$counts" ] || fail "$keyword: per-layer counts differ: DWG [$counts] DXF [$dxf_counts]"
  /usr/bin/python3 views.py "$name.dxf" || fail "$keyword: the viewport's own layer and block are missing"
done <<'TABLE'
r14 21 no
2000 23 yes
2004 25 yes
2007 27 yes
2010 29 yes
2013 31 yes
TABLE

# A stored version older than the six (R12) is handed to the writer, which refuses it as DWG.
set_stored_format() {
  /usr/bin/python3 - "$MORVIK_HOME/registry.json" "$1" <<'PY'
import json
import sys
path, value = sys.argv[1], int(sys.argv[2])
registry = json.load(open(path))
found = []
def walk(key):
    for v in key.get("values", []):
        if v["name"] == "ExportExplodedFormat":
            v["data"] = value
            found.append(v)
    for sub in key.get("keys", {}).values():
        walk(sub)
for hive in registry.values():
    if isinstance(hive, dict):
        walk(hive)
json.dump(registry, open(path, "w"), indent=1)
sys.exit(0 if found else 1)
PY
}
set_stored_format 16 || fail "the stored export format was not found"
printf '%s\n' -OxaExportToMorvik '' plain-r12 QUIT >export.scr
run_module_script export.scr office.dwg
expect_in out 'Error: eInvalidInput (3).'
[ ! -e plain-r12.dwg ] || fail "R12: a drawing was written"
assert_sample_untouched R12
echo ok
