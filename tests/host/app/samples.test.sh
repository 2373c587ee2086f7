# The bundled sample scripts run cleanly and make the drawing the demo lists.
source "$(dirname "$0")/lib.sh"
samples="$OXA_SOURCE_DIR/samples"

for s in make-desk make-office; do
  run_script "$samples/$s.scr"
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
echo ok
