# Each sample drawing and the plain drawing the export writes from it plot alike, model space and
# every layout: the export replaces each add-on object by what it displayed, so nothing may differ
# beyond anti-aliasing.
source "$OXA_SOURCE_DIR/tests/host/app/lib.sh"
[ -f "$OXA_BINARY_DIR/lib/libOxaCore.so" ] || fail "the module was not built"
samples="$OXA_SOURCE_DIR/samples"
compare="$OXA_SOURCE_DIR/tests/host/plot/pngdiff.py"

run_module_script "$samples/make-desk.scr"
run_module_script "$samples/make-office.scr"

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
printf '%s\n' CIRCLE 3000,3000 30 SAVEAS "$work/marked.dwg" QUIT >"$work/mark.scr"
"$MORVIK" --script "$work/mark.scr" office.dwg >"$work/out" 2>&1 </dev/null || fail "adding a mark to office.dwg"
"$MORVIK" --plot office-check.png --layout Model office.dwg >"$work/out" 2>&1 </dev/null || fail "plotting office.dwg"
"$MORVIK" --plot marked.png --layout Model marked.dwg >"$work/out" 2>&1 </dev/null || fail "plotting marked.dwg"
set +e
python3 "$compare" office-check.png marked.png "$limit" >"$work/out"
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "a small added circle was not seen (status $rc)"

failed=0
for sample in desk office; do
  [ -s "$sample.dwg" ] || fail "the sample drawing $sample.dwg was not made"
  # The export in the current DWG version, the options left with Enter, the file named.
  printf '%s\n' -OxaExportToMorvik Format 2013 '' "$work/plain-$sample.dwg" QUIT >"$work/export.scr"
  "$MORVIK" --script "$work/export.scr" "$sample.dwg" >"$work/out" 2>&1 </dev/null || fail "exporting $sample.dwg"
  [ -s "plain-$sample.dwg" ] || fail "the export of $sample.dwg wrote nothing"

  # The sample as the add-on shows it; the plain drawing as any reader without the add-on would.
  plot_all "$sample.dwg" "$sample"
  plot_all "plain-$sample.dwg" "plain-$sample" --no-module
  cmp -s "$sample.layouts" "plain-$sample.layouts" ||
    fail "$sample: the layouts differ: $(tr '\n' ' ' <"$sample.layouts")against $(tr '\n' ' ' <"plain-$sample.layouts")"

  while IFS= read -r layout; do
    if [ -f "$sample-$layout.empty" ] || [ -f "plain-$sample-$layout.empty" ]; then
      if [ -f "$sample-$layout.empty" ] && [ -f "plain-$sample-$layout.empty" ]; then
        echo "$sample, $layout: shows nothing in both"
      else
        echo "$sample, $layout: shows nothing in only one of the two"
        failed=1
      fi
      continue
    fi
    set +e
    result=$(python3 "$compare" "$sample-$layout.png" "plain-$sample-$layout.png" "$limit")
    rc=$?
    set -e
    echo "$sample, $layout: $result"
    [ "$rc" -eq 0 ] || failed=1
  done <"$sample.layouts"
done
[ "$failed" -eq 0 ] || fail "the exported drawings do not plot as their samples"
echo ok
