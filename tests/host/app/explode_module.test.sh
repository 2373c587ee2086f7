# EXPLODE of a sibling module's railing: its posts are columns made in the drawing for the
# explode and recorded with OxaCore, which erases them when EXPLODE ends. What stays is the
# rail and the posts' graphics in the drawing's display configuration; U brings the railing
# back without its columns, REDO the pieces. A cancelled EXPLODE changes nothing, and a DXF
# file written after it adds nothing to the drawing.
source "$(dirname "$0")/lib.sh"
rails="$OXA_BINARY_DIR/lib/librailing_module.so"
[ -f "$OXA_BINARY_DIR/lib/libOxaCore.so" ] && [ -f "$rails" ] || fail "the modules were not built"

# listing N: what the Nth LIST printed.
listing() { awk -v n="$1" '/^Command: LIST/ { i++; p = i == n; next } /^Command: / { p = 0 } p' out; }
# classes N CLASS COUNT...: the Nth listing holds these objects, classes in alphabetical order.
classes() {
  local n=$1 held
  shift
  held=$(listing "$n" | sed -n 's/^ *\([KO][a-z]*Db[A-Za-z0-9]*\)  Layer:.*/\1/p' | sort | uniq -c |
    awk '{printf "%s%s %s", (NR > 1 ? " " : ""), $2, $1}')
  [ "$held" = "$*" ] || fail "listing $n holds \"$held\", not \"$*\""
}

# The drawing shows every object's model: a post explodes into its box, two outlines and four
# edges, as a column of this drawing does.
cat >x.scr <<'SCR'
OXADISPCONFIG
Model
RAILING
0,0
2000,0
3
LIST
ALL

EXPLODE
ALL

LIST
ALL

U
LIST
ALL

REDO
LIST
ALL

QUIT
SCR
run_module_script x.scr --module "$rails"
[ "$rc" -eq 0 ] || fail "status $rc"
classes 1 OxaDbRailing 1
expect_in out "1 exploded."
classes 2 KoDbLine 13 KoDbPolyline 6
listing 2 >pieces
expect_in pieces "from point, X=0.0000 Y=0.0000 Z=1000.0000"
expect_in pieces "at point X=1970.0000 Y=-30.0000 Z=1000.0000"
expect_in out "Undone: EXPLODE"
classes 3 OxaDbRailing 1
classes 4 KoDbLine 13 KoDbPolyline 6

# ^C at the selection cancels EXPLODE; the DXF file written next explodes the railing for its
# graphics, which puts nothing into the drawing.
cat >c.scr <<'SCR'
RAILING
0,0
2000,0

EXPLODE
ALL
^C
DXFOUT
r.dxf
LIST
ALL

QUIT
SCR
run_module_script c.scr --module "$rails"
[ "$rc" -eq 0 ] || fail "status $rc"
grep -A1 '^Select objects: ^C' out >cancel
expect_in cancel '*Cancel*'

classes 1 OxaDbRailing 1
expect_in out 'Wrote "r.dxf".'
# The file shows the posts in plan: their outlines and crosses.
[ "$(grep -c '^POLYLINE$' r.dxf)" -eq 3 ] || fail "the DXF file does not show the three posts"
exit 0
