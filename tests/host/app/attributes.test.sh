# Blocks with attributes made at the command line: -ATTDEF with its modes, BLOCK from the picked
# objects at a base point, INSERT asking the attribute's value, a block redefined under its
# references, and U back to the objects the block was made of.
source "$(dirname "$0")/lib.sh"

cat >a.scr <<'SCR'
LINE
0,0
10,0

-ATTDEF
V

A<B
NUMBER
Room number
101
2,1
0.5
0
LIST
L

BLOCK
ROOM
5,0
ALL

LIST
ALL

INSERT
ROOM
20,20
1
0
205
EXPLODE
L

LIST
ALL

U
CIRCLE
0,0
1
BLOCK
ROOM
Y
0,0
L

EXPLODE
L

LIST
ALL

U
U
U
U
U
LIST
ALL

QUIT
SCR
run_script a.scr
[ "$rc" -eq 0 ] || fail "status $rc"
expect_in out "Current attribute modes: Invisible=N Constant=N Verify=Y Preset=N"
expect_in out "A tag is a name without spaces"
expect_in out "tag NUMBER"
expect_in out "prompt Room number"
# The objects went into the block: the drawing holds none of them any more.
sed -n '/^Block "ROOM" defined./,/^Command: INSERT/p' out | grep -qF "0 found" || fail "BLOCK left its objects"
expect_in out "Room number <101>: 205"
# The reference exploded: the line placed by the base point, the attribute a text with its value.
sed -n '/^1 exploded./,/^Command: U/p' out >first
expect_in first "from point, X=15.0000 Y=20.0000 Z=0.0000"
expect_in first "to point, X=25.0000 Y=20.0000 Z=0.0000"
expect_in first "text 205"
expect_in first "start point, X=17.0000 Y=21.0000 Z=0.0000"
# Redefined, the block shows the circle under the reference, which keeps its attribute.
expect_in out 'Block "ROOM" already exists. Redefine it? [Yes/No] <No>: Y'
sed -n '/^Command: CIRCLE/,$p' out | sed -n '/^1 exploded./,/^Command: U/p' >second
expect_in second "center point, X=20.0000 Y=20.0000 Z=0.0000"
expect_in second "text 205"
expect_not_in second "KoDbLine"
# U back through BLOCK: the line and the definition are in the drawing again, where they were.
tail -n 40 out >back
expect_in out "Undone: BLOCK"
expect_in back "from point, X=0.0000 Y=0.0000 Z=0.0000"
expect_in back "KoDbAttributeDefinition"
expect_in back "start point, X=2.0000 Y=1.0000 Z=0.0000"
