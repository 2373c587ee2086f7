# morvik --plot draws a drawing to a file from the shell; bad requests end with status 4 and no file.
source "$OXA_SOURCE_DIR/tests/host/app/lib.sh"
samples="$OXA_SOURCE_DIR/samples"

run_module_script "$samples/make-desk.scr"
run_module_script "$samples/make-office.scr"
[ -s office.dwg ] || fail "the sample drawing was not made"

plot() {
  set +e
  "$MORVIK" --no-module --plot "$@" >"$work/out" 2>&1 </dev/null
  rc=$?
  set -e
}

plot office.png office.dwg
[ "$rc" -eq 0 ] || fail "--plot office.png: status $rc"
expect_in out 'Plotted layout "Model"'
[ "$(head -c 8 office.png | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "office.png is no PNG"

plot office.pdf --layout model office.dwg
[ "$rc" -eq 0 ] || fail "--plot office.pdf: status $rc"
pdfinfo office.pdf >info 2>&1 || fail "pdfinfo cannot open the plot: $(cat info)"
grep -Eq '^Pages: +1$' info || fail "the PDF has not one page: $(cat info)"

for bad in "nolayout.png --layout Nowhere:no layout" "plot.bmp:must end in .png" "absent/plot.png:does not exist"; do
  args=${bad%%:*}
  # shellcheck disable=SC2086
  plot $args office.dwg
  [ "$rc" -eq 4 ] || fail "--plot $args: status $rc, expected 4"
  expect_in out "${bad#*:}"
done
ls nolayout.png plot.bmp absent 2>/dev/null && fail "a refused plot wrote a file"

for args in "--layout Model office.dwg" "--plot x.png" "--plot x.png --script s.scr office.dwg"; do
  set +e
  # shellcheck disable=SC2086
  "$MORVIK" $args >"$work/out" 2>&1 </dev/null
  rc=$?
  set -e
  [ "$rc" -eq 2 ] || fail "morvik $args: status $rc, expected 2"
done
echo ok
