# Drawings whose blocks or owners form a cycle, and a drawing inserted into itself: morvik refuses
# each with a message, keeps the drawing it has, and goes on drawing, zooming and saving.
source "$OXA_SOURCE_DIR/tests/host/app/lib.sh"
tool="$OXA_BINARY_DIR/bin/cyclic_drawing"
[ -x "$tool" ] || fail "cyclic_drawing was not built"
for kind in self pair owner; do
  "$tool" "$kind" "$kind.dwg" || fail "no $kind.dwg"
done
! "$tool" other x.dwg 2>/dev/null || fail "an unknown damage was written"

cat >cycles.scr <<'SCR'
LINE
0,0
10,0

SAVEAS
me.dwg
INSERT
me
OPEN
self.dwg
OPEN
pair.dwg
OPEN
owner.dwg
REGEN
ZOOM
E
LINE
0,0
0,5

SAVEAS
after.dwg
QUIT
SCR
run_script cycles.scr
[ "$rc" -eq 0 ] || fail "status $rc"
expect_in out "A drawing cannot be inserted into itself."
expect_not_in out "Specify insertion point"
for kind in self pair owner; do
  expect_in out "Cannot open \"$kind.dwg\": eSelfReference"
done
[ -s after.dwg ] || fail "the drawing was not saved after the refusals"
