# Each sample drawing and the plain drawing the export writes from it plot alike, model space and
# every layout: the export replaces each add-on object by what it displayed, so nothing may differ
# beyond anti-aliasing.
source "$OXA_SOURCE_DIR/tests/host/app/lib.sh"
[ -f "$OXA_BINARY_DIR/lib/libOxaCore.so" ] || fail "the module was not built"
samples="$OXA_SOURCE_DIR/samples"
compare="$OXA_SOURCE_DIR/tests/host/plot/pngdiff.py"

# Run for one set at a time, so that the two run side by side: EXPORT_MATCH_SET is "scripts" (the
# drawings the sample scripts draw) or "made" (those make_samples writes).
set_=${EXPORT_MATCH_SET:?EXPORT_MATCH_SET must be scripts or made}
if [ "$set_" = scripts ]; then
  run_module_script "$samples/make-desk.scr"
  run_module_script "$samples/make-office.scr"
fi

# A pixel is explained by anti-aliasing when the other plot has its colour within one pixel. What
# is left must stay under 0.05% of the inked pixels: about 20 pixels on the office plan, less than
# one letter of its smallest text, so a left-out tag, arrow or line fails.
limit=0.05

# plot_all DRAWING PREFIX [--no-module]: every layout of DRAWING to PREFIX-LAYOUT.png (or PREFIX-LAYOUT.empty
# holding the reason when the layout shows nothing); the layout names go to PREFIX.layouts.
plot_all() {
  printf '%s\n' PLOT '?' '^C' QUIT >"$work/list.scr"
  "$MORVIK" "${@:3}" --script "$work/list.scr" "$1" >"$work/out" 2>&1 </dev/null || fail "listing the layouts of $1"
  grep -F 'Layouts:' "$work/out" | head -n 1 | sed 's/^.*Layouts: //' | grep -o '"[^"]*"' | tr -d '"' >"$2.layouts"
  [ -s "$2.layouts" ] || fail "no layouts listed for $1"
  while IFS= read -r layout; do
    set +e
    "$MORVIK" "${@:3}" --plot "$2-$layout.png" --layout "$layout" "$1" >"$work/out" 2>&1 </dev/null
    rc=$?
    set -e
    if [ "$rc" -ne 0 ]; then
      grep -q 'shows nothing to plot' "$work/out" || fail "plotting $layout of $1: status $rc"
      cp "$work/out" "$2-$layout.empty"
    fi
  done <"$2.layouts"
}

# The measure sees a difference that small: a circle 8 pixels across added inside the office plan.
if [ "$set_" = scripts ]; then
  printf '%s\n' CIRCLE 3000,3000 30 SAVEAS "$work/marked.dwg" QUIT >"$work/mark.scr"
  "$MORVIK" --script "$work/mark.scr" office.dwg >"$work/out" 2>&1 </dev/null || fail "adding a mark to office.dwg"
  "$MORVIK" --plot office-check.png --layout Model office.dwg >"$work/out" 2>&1 </dev/null || fail "plotting office.dwg"
  "$MORVIK" --plot marked.png --layout Model marked.dwg >"$work/out" 2>&1 </dev/null || fail "plotting marked.dwg"
  set +e
  python3 "$compare" office-check.png marked.png "$limit" >"$work/out"
  rc=$?
  set -e
  [ "$rc" -eq 1 ] || fail "a small added circle was not seen (status $rc)"
fi

# The DXF form of a plain drawing audits cleanly in a third-party reader and holds, layer by layer,
# what LIST ALL shows of every space (ALL leaves out what lies on frozen layers).
cat >dxf_counts.py <<'PY'
import collections
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
errors = doc.audit().errors
if errors:
    sys.exit("audit errors: %s" % [e.message for e in errors])
frozen = {l.dxf.name for l in doc.layers if l.is_frozen()}
# The current layout is the paper space; each other one is the block of its name.
spaces = [doc.modelspace(), doc.blocks.get("*Paper_Space")] + [doc.blocks.get(n) for n in sys.argv[2:]]
counts = collections.Counter(e.dxf.layer for space in spaces if space is not None for e in space
                             if e.dxf.layer not in frozen)
for layer in sorted(counts):
    print(layer, counts[layer])
PY
# dxf_matches DRAWING LAYOUT...: DRAWING's DXF form audits and counts as DRAWING lists.
dxf_matches() {
  local drawing=$1 l
  shift
  local list=()
  for l in Model "$@"; do list+=(LAYOUT Set "$l" LIST ALL ''); done
  printf '%s\n' "${list[@]}" QUIT >"$work/list-all.scr"
  "$MORVIK" --no-module --script "$work/list-all.scr" "$drawing" >"$work/out" 2>&1 </dev/null || fail "listing $drawing"
  local listed dxf
  listed=$(sed -n 's/^ *Ko[A-Za-z]*  Layer: "\(.*\)"$/\1/p' "$work/out" | sort | uniq -c | awk '{print $2, $1}')
  printf '%s\n' DXFOUT "$work/plain.dxf" QUIT >"$work/dxf.scr"
  "$MORVIK" --no-module --script "$work/dxf.scr" "$drawing" >"$work/out" 2>&1 </dev/null || fail "DXFOUT of $drawing"
  dxf=$(/usr/bin/python3 dxf_counts.py "$work/plain.dxf" "$@" 2>&1) || fail "$drawing: $dxf"
  [ "$dxf" = "$listed" ] || fail "$drawing: per-layer counts differ: DWG [$listed] DXF [$dxf]"
  rm -f "$work/plain.dxf"
}

failed=0
# compare_spaces DRAWING PREFIX: every space of DRAWING exported from that space (model space from
# Model, each layout from that layout), both plotted and compared.
compare_spaces() {
  local drawing=$1 prefix=$2 space setup
  plot_all "$drawing" "$prefix"
  while IFS= read -r space; do
    setup=()
    [ "$space" = Model ] || setup=(LAYOUT Set "$space")
    # The export in the current DWG version, the options left with Enter, the file named.
    rm -f "$work/plain.dwg"
    printf '%s\n' "${setup[@]}" -OxaExportToMorvik Format 2013 '' "$work/plain.dwg" QUIT >"$work/export.scr"
    "$MORVIK" --script "$work/export.scr" "$drawing" >"$work/out" 2>&1 </dev/null || fail "exporting $drawing from $space"
    [ -s plain.dwg ] || fail "the export of $drawing from $space wrote nothing"
    mv plain.dwg "plain-$prefix-$space.dwg"
    mapfile -t paper < <(grep -vx Model "$prefix.layouts")
    dxf_matches "plain-$prefix-$space.dwg" "${paper[@]}"
    # The sample as the add-on shows it; the plain drawing as any reader without the add-on would.
    plot_all "plain-$prefix-$space.dwg" "plain-$prefix-$space" --no-module
    cmp -s "$prefix.layouts" "plain-$prefix-$space.layouts" ||
      fail "$prefix: the layouts differ: $(tr '\n' ' ' <"$prefix.layouts")against $(tr '\n' ' ' <"plain-$prefix-$space.layouts")"
    local a="$prefix-$space" b="plain-$prefix-$space-$space"
    if [ -f "$a.empty" ] || [ -f "$b.empty" ]; then
      if [ -f "$a.empty" ] && [ -f "$b.empty" ]; then
        echo "$prefix, $space: shows nothing in both"
      else
        echo "$prefix, $space: shows nothing in only one of the two"
        failed=1
      fi
      continue
    fi
    set +e
    result=$(python3 "$compare" "$a.png" "$b.png" "$limit")
    rc=$?
    set -e
    echo "$prefix, $space: $result"
    [ "$rc" -eq 0 ] || failed=1
  done <"$prefix.layouts"
}

if [ "$set_" = scripts ]; then
  for sample in desk office; do
    [ -s "$sample.dwg" ] || fail "the sample drawing $sample.dwg was not made"
    compare_spaces "$sample.dwg" "$sample"
  done
else
  # The drawings make_samples writes, in a folder of their own (the office refers to its site).
  "$OXA_BINARY_DIR/bin/make_samples" "$work/made" >"$work/out" 2>&1 || fail "make_samples"
  for drawing in "$work"/made/*.dwg; do
    name=$(basename "$drawing" .dwg)
    compare_spaces "$drawing" "made-$name"
  done
fi
[ "$failed" -eq 0 ] || fail "the exported drawings do not plot as their samples"
echo ok
