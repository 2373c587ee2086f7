# The export at the morvik command line on the office sample of make_samples, from the paper of
# Layout1, in each file version it offers: the plain drawing carries the chosen version and nothing
# of the add-on (objects, classes, dictionaries, fields, extended data), each viewport shows its own
# view of the add-on's objects, the site reference is bound, the proxies became plain graphics, the
# samples stay as they were, nothing is left behind, and its DXF form audits cleanly in a
# third-party reader with the same entities on each layer.
source "$OXA_SOURCE_DIR/tests/host/app/lib.sh"
[ -f "$OXA_BINARY_DIR/lib/libOxaCore.so" ] || fail "the module was not built"
# The export's working copies go to the system's temporary folder when they must: watch a private one.
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"

"$OXA_BINARY_DIR/bin/make_samples" "$work" >/dev/null || fail "make_samples failed"
[ -s office.dwg ] && [ -s site.dwg ] || fail "the samples were not made"
before=$(md5sum office.dwg site.dwg)

# LIST of every object of model space and of both layouts' paper.
printf '%s\n' LAYOUT Set Model LIST ALL '' LAYOUT Set Layout1 LIST ALL '' LAYOUT Set Layout2 LIST ALL '' QUIT >list.scr
list_classes() { sed -n 's/^ *\([A-Za-z]*\)  Layer: ".*"$/\1/p' out | sort | uniq -c | awk '{print $2, $1}'; }
# Per-layer entity counts as LIST shows them, "layer count" sorted.
list_counts() { sed -n 's/^ *Ko[A-Za-z]*  Layer: "\(.*\)"$/\1/p' out | sort | uniq -c | awk '{print $2, $1}'; }

# The sample holds what the checks below are about: with the module, every kind of the add-on's
# objects and the two objects of an unknown class.
run_module_script list.scr office.dwg
[ "$rc" -eq 0 ] || fail "the sample does not read"
classes=$(list_classes)
for kind in OxaDbWall OxaDbColumn OxaDbEntRef OxaDbMvBlockRef KoDbProxyEntity KoDbViewport; do
  n=$(awk -v k="$kind" '$1 == k {print $2}' <<<"$classes")
  [ "${n:-0}" -ge 2 ] || fail "the sample holds ${n:-0} $kind: [$classes]"
done

# Texts in the host's drawing files are UTF-32: "name" prints each name in the file, once.
cat >names.py <<'PY'
import re
import sys
data = open(sys.argv[1], "rb").read()
for run in sorted({m.decode("utf-32-le") for m in re.findall(rb"(?:[\x20-\x7e]\x00\x00\x00){3,}", data)}):
    print(run)
PY
names_in() { /usr/bin/python3 names.py "$1"; }
# (Grepped from a variable: a pipe into grep -q that stops early would fail the pipeline.)
names=$(names_in office.dwg)
grep -q '^OXA_PROJECT' <<<"$names" || fail "the sample has no dictionary of the add-on"
grep -q '^site.dwg$' <<<"$names" || fail "the sample refers to the site by another path"
grep -q '^OxaRoomEvaluator$' <<<"$names" || fail "the sample has no field of the add-on"
grep -q '^OXAGUIBASE$' <<<"$names" || fail "no viewport of the sample names its display configuration"

# The add-on names its field evaluators under the module's machine key.
/usr/bin/python3 "$OXA_SOURCE_DIR/samples/field_evaluators.py" "$MORVIK_HOME/registry.json" OxaRoomEvaluator ||
  fail "the registry was not written"

assert_samples_untouched() {
  [ "$(md5sum office.dwg site.dwg)" = "$before" ] || fail "$1: a sample changed"
  local left
  left=$(ls -A . "$TMPDIR" | grep -iE '^(Oxa|ZEB)|\.(tmp|dwl|dwl2|bak)$' || true)
  [ -z "$left" ] || fail "$1: left behind: $left"
}

# The version number stored after the file's magic and layout words (host/db/README.md).
file_version() { od -An -t d2 -j 10 -N 2 "$1" | tr -d ' '; }

# Audits a DXF file and prints its per-layer entity counts over model and paper space, as
# list_counts; then checks what the export made of the reference, the proxies and the viewports.
cat >dxf_check.py <<'PY'
import collections
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
long_names = sys.argv[2] == "yes"
errors = doc.audit().errors
if errors:
    sys.exit("audit errors: %s" % [e.message for e in errors])
# The classic form has one paper space: Layout2 goes out as a block of its name.
def paper(name):
    return doc.layout(name) if name in doc.layout_names() else doc.blocks.get(name)
spaces = [layout for layout in doc.layouts] + [paper("Layout2")]
# As LIST ALL selects them: what lies on a frozen layer is not selected.
frozen_layers = {l.dxf.name for l in doc.layers if l.is_frozen()}
counts = collections.Counter(e.dxf.layer for space in spaces for e in space if e.dxf.layer not in frozen_layers)
for layer in sorted(counts):
    print(layer, counts[layer])

def fail(why):
    sys.exit(sys.argv[1] + ": " + why)

apps = {a.dxf.name for a in doc.appids}
if "OFFICE_NOTES" not in apps or any(a.upper().startswith("OXA") or a == "OfficeEquipment" for a in apps):
    fail("applications %s" % sorted(apps))
# Bound, the site is a block of its own with its layers under the reference's prefix; the annex,
# whose file is missing, stays a reference as in the user's drawing.
left = sorted(b.name for b in doc.blocks if b.block.dxf.flags & 12)
if left != ["ANNEX"]:
    fail("external references left: %s" % left)
site = [b for b in doc.blocks if b.name.upper().startswith("SITE")]
if not site or not any(e.dxf.layer.upper() == "SITE$0$SITE-TREES" for b in site for e in b):
    fail("the site's trees are not in a bound block")
# The site's own columns, bound with it, come out as their plain geometry in the site's blocks.
site_columns = "SITE$0$A-COLS"
if not any(e.dxf.layer.upper() == site_columns for b in site for e in b):
    fail("the site's columns are in no bound block")
# Each object of the unknown class became a reference, on its layer, to a block of its graphics.
sensors = [e for e in doc.modelspace() if e.dxf.layer == "A-EQPM"]
if len(sensors) != 2 or any(e.dxftype() != "INSERT" for e in sensors):
    fail("the equipment is %s" % [e.dxftype() for e in sensors])
for ref in sensors:
    kinds = sorted(e.dxftype() for e in doc.blocks.get(ref.dxf.name))
    if kinds != ["CIRCLE", "LINE", "LINE"]:
        fail("the equipment's block holds %s" % kinds)
# From 2000 on, each floating viewport of both layouts gets a layer and a filled block of its own,
# named by the long format, and the layers of all the others frozen in it. Older versions explode
# for the viewport the export steps into only. Layers the user froze in a viewport stay frozen there.
# The layers the sample froze in each floating viewport, in the layouts' order.
user_frozen = {"Layout1": [set(), {"TEXT"}], "Layout2": [{"A-FURN"}, set()]}
floating = {}
for name, frozen_by_user in user_frozen.items():
    views = [v for v in paper(name).query("VIEWPORT") if v.dxf.id > 1]
    if len(views) != len(frozen_by_user):
        fail("%s has %d floating viewports" % (name, len(views)))
    for v, frozen in zip(views, frozen_by_user):
        floating["OxaObjExplode_%s_Vport_%s" % (name, v.dxf.handle)] = (v, frozen)
for own, (v, wanted) in floating.items():
    made = own in doc.layers and own in doc.blocks and len(doc.blocks.get(own)) > 0
    if made != long_names:
        fail("layer and block %s: %s" % (own, "missing" if long_names else "made"))
    frozen = {t.value for app in (v.xdata.data if v.xdata else {}) for t in v.get_xdata(app) if t.code == 1003}
    if long_names:
        wanted = wanted | (set(floating) - {own})
    if frozen != wanted:
        fail("frozen in %s: %s, not %s" % (own, sorted(frozen), sorted(wanted)))

# What a view's block shows, through every block it inserts: kind and layer, counted.
def shown(block, seen):
    for e in block:
        if e.dxftype() == "INSERT":
            shown(doc.blocks.get(e.dxf.name), seen)
        else:
            seen[(e.dxftype(), e.dxf.layer)] += 1
    return seen
if long_names:
    views = {own: shown(doc.blocks.get(own), collections.Counter()) for own in floating}
    # The front view is the one the sample froze TEXT in; the three others are plans.
    plans = [views[own] for own in floating if "TEXT" not in floating[own][1]]
    front = [views[own] for own in floating if "TEXT" in floating[own][1]]
    if any(p != plans[0] for p in plans) or front[0] == plans[0]:
        fail("the plans should show alike and the front view otherwise: %s" % views)
    for own, seen in views.items():
        if not any(layer.upper() == site_columns for (_, layer) in seen):
            fail("the site's columns are missing from %s" % own)
    # The desks' multi-view blocks show the plan block (with its chair) from the top only: three
    # desks, and four more in the row of two pairs, two blocks down.
    if plans[0][("CIRCLE", "0")] != 7 or front[0][("CIRCLE", "0")] != 0:
        fail("desks' chairs: plan %d, front %d" % (plans[0][("CIRCLE", "0")], front[0][("CIRCLE", "0")]))
PY

# keyword  version number
while read -r keyword number; do
  name="plain-$keyword"
  printf '%s\n' LAYOUT Set Layout1 -OxaExportToMorvik Format "$keyword" '' "$name" QUIT >export.scr
  run_module_script export.scr office.dwg
  [ "$rc" -eq 0 ] || fail "$keyword: status $rc"
  expect_not_in out 'Error:'
  [ -s "$name.dwg" ] || fail "$keyword: no exported drawing"
  assert_samples_untouched "$keyword"
  [ "$(file_version "$name.dwg")" = "$number" ] || fail "$keyword: written as version $(file_version "$name.dwg")"
  names=$(names_in "$name.dwg")
  if grep -iE 'OXA_|OxaDb|OxaDict|KOOXA|OXAGUIBASE|KoOxaLayerStandard|OxaRoom|KoDbField|OfficeSensor|OFFICE_SENSOR|^site\.dwg$' <<<"$names"; then
    fail "$keyword: the plain drawing still names the add-on, its field, the unknown class or the reference's file"
  fi
  grep -q '^OFFICE_ISSUE' <<<"$names" || fail "$keyword: another application's dictionary was dropped"

  run_script list.scr "$name.dwg"
  [ "$rc" -eq 0 ] || fail "$keyword: the plain drawing does not read back"
  expect_not_in out 'KoDbProxyEntity'
  expect_not_in out 'OxaDb'
  expect_in out 'text 1.01'
  counts=$(list_counts)
  [ -n "$counts" ] || fail "$keyword: the plain drawing is empty"

  printf '%s\n' DXFOUT "$name.dxf" QUIT >dxf.scr
  run_script dxf.scr "$name.dwg"
  [ -s "$name.dxf" ] || fail "$keyword: no DXF written"
  long=yes
  [ "$number" -ge 23 ] || long=no
  dxf_counts=$(/usr/bin/python3 dxf_check.py "$name.dxf" "$long") || fail "$keyword: $dxf_counts"
  [ "$dxf_counts" = "$counts" ] || fail "$keyword: per-layer counts differ: DWG [$counts] DXF [$dxf_counts]"
done <<'TABLE'
r14 21
2000 23
2004 25
2007 27
2010 29
2013 31
TABLE

# Moved with its reference to another folder, the office still exports with the site bound.
mkdir moved
cp office.dwg site.dwg moved/
printf '%s\n' -OxaExportToMorvik '' '' QUIT >export.scr
run_module_script export.scr moved/office.dwg
[ -s moved/KOVA-office.dwg ] || fail "the moved office was not exported"
names=$(names_in moved/KOVA-office.dwg)
grep -q '^SITE\$0\$SITE-TREES$' <<<"$names" || fail "the moved office lost its site"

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
assert_samples_untouched R12
echo ok
