// The drawing commands make the objects their answers describe.
#include "commands_fixture.h"

#include "db/entities/KoDbArc.h"
#include "db/entities/KoDbAttribute.h"
#include "db/entities/KoDbAttributeDefinition.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbLine.h"
#include "db/entities/KoDbObjectIterator.h"
#include "db/entities/KoDbPolyline.h"
#include "db/entities/KoDbText.h"

#include <cmath>
#include <filesystem>
#include <unistd.h>
#include <memory>

namespace {

struct DrawCase {
    const char* label;
    std::wstring command;
    std::vector<std::wstring> answers;
    // Compared in full and in drawing order, so a missing, extra or misplaced object fails the
    // case.
    std::vector<std::wstring> classes; // what the current space holds afterwards
};

// GoogleTest finds this by argument-dependent lookup and prints the label where it would otherwise
// dump the struct's bytes.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.label; }

class DrawTable : public CommandSession, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawTable, MakesTheObjects)
{
    const DrawCase& c = GetParam();
    // run() takes an initializer_list, which cannot be built from the vector in the case, so the
    // answers are queued one by one. The command's status is not checked, because some cases are
    // cancelled or run out of answers; what the space holds decides.
    for (const std::wstring& a : c.answers)
        input().push(a);
    kohost::runCommandLine(c.command);
    EXPECT_EQ(classNames(), c.classes) << log();
}

// Each label becomes part of a test name through the lambda at the end, so it must be unique and
// hold only letters, digits and underscores. The class list counts results: with C, the points
// 0,0, 10,0 and 10,10 give two drawn segments and a third back to the start, while U after 0,0,
// 1,0 and 2,0 drops the second segment and leaves one. A refused radius of 0 is asked for again,
// so the 3 that follows makes the circle.
INSTANTIATE_TEST_SUITE_P(
    Commands, DrawTable,
    ::testing::Values(
        DrawCase{"line_segments_end_on_enter", L"LINE", {L"0,0", L"10,0", L"@0,5", L""}, {L"KoDbLine", L"KoDbLine"}},
        DrawCase{"line_close", L"LINE", {L"0,0", L"10,0", L"10,10", L"C"}, {L"KoDbLine", L"KoDbLine", L"KoDbLine"}},
        DrawCase{"line_undo_takes_back_a_segment", L"LINE", {L"0,0", L"1,0", L"2,0", L"U", L""}, {L"KoDbLine"}},
        DrawCase{"line_script_ends_keeps_what_was_drawn", L"LINE", {L"0,0", L"1,0"}, {L"KoDbLine"}},
        DrawCase{"circle_by_international_name", L"_CIRCLE", {L"5,5", L"2"}, {L"KoDbCircle"}},
        DrawCase{"circle_zero_radius_is_refused", L"CIRCLE", {L"5,5", L"0", L"3"}, {L"KoDbCircle"}},
        DrawCase{"arc_collinear_points_make_nothing", L"ARC", {L"0,0", L"1,0", L"2,0"}, {}},
        DrawCase{"pline_needs_two_points", L"PLINE", {L"0,0", L""}, {}},
        DrawCase{"pline", L"PLINE", {L"0,0", L"1,0", L"1,1", L"C"}, {L"KoDbPolyline"}},
        DrawCase{"text", L"TEXT", {L"1,1", L"", L"", L"Room 1"}, {L"KoDbText"}},
        DrawCase{"text_cancelled_at_the_last_prompt", L"TEXT", {L"1,1", L"2", L"0", L"^C"}, {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CommandSession, CircleTakesRadiusOrDiameter)
{
    // D switches the prompt to a diameter, so the 4 gives a radius of 2.
    run(L"CIRCLE", {L"5,5", L"D", L"4"});
    // The @ makes the point relative to the centre: 1,2 plus 3,4 is 4,6, at a distance of sqrt(9 +
    // 16) = 5.
    run(L"CIRCLE", {L"1,2", L"@3,4"}); // a second point gives the radius
    std::vector<KoDbObjectId> ids = entities();
    ASSERT_EQ(ids.size(), 2u);
    KoDbObjectPointer<KoDbCircle> a(ids[0], KoDb::kForRead), b(ids[1], KoDb::kForRead);
    EXPECT_DOUBLE_EQ(a->radius(), 2.0);
    EXPECT_TRUE(a->center().isEqualTo(KoGePoint3d(5, 5, 0)));
    EXPECT_NEAR(b->radius(), 5.0, 1e-9);
}

// An arc through three points passes through all three, whichever way they turn.
TEST_F(CommandSession, ArcPassesThroughItsThreePoints)
{
    // All three lie on the circle of radius 5 around 5,0. The second arc uses the same ends in
    // reverse with 5,-5 between them, so the two arcs are opposite halves of one circle and only
    // the middle point tells them apart.
    const KoGePoint3d s(0, 0, 0), m(5, 5, 0), e(10, 0, 0);
    run(L"ARC", {L"0,0", L"5,5", L"10,0"}); // clockwise
    run(L"ARC", {L"10,0", L"5,-5", L"0,0"}); // counter-clockwise
    std::vector<KoDbObjectId> ids = entities();
    ASSERT_EQ(ids.size(), 2u);
    const KoGePoint3d mids[] = {m, KoGePoint3d(5, -5, 0)};
    for (int i = 0; i < 2; ++i) {
        KoDbObjectPointer<KoDbArc> arc(ids[i], KoDb::kForRead);
        // Stops here if the object is not an arc that can be opened, since the lines below
        // dereference the pointer.
        ASSERT_EQ(arc.openStatus(), Kova::eOk);
        EXPECT_TRUE(arc->center().isEqualTo(KoGePoint3d(5, 0, 0))) << i;
        EXPECT_NEAR(arc->radius(), 5.0, 1e-9);
        double param = 0;
        EXPECT_EQ(arc->getParamAtPoint(mids[i], param), Kova::eOk) << "arc " << i << " misses its second point";
        KoGePoint3d p0, p1;
        arc->getStartPoint(p0);
        arc->getEndPoint(p1);
        // Either order of the ends is accepted, because an arc picked clockwise may be stored
        // running the other way.
        EXPECT_TRUE((p0.isEqualTo(s) && p1.isEqualTo(e)) || (p0.isEqualTo(e) && p1.isEqualTo(s))) << i;
        // The other side of the circle is not part of the arc.
        EXPECT_NE(arc->getParamAtPoint(i == 0 ? KoGePoint3d(5, -5, 0) : m, param), Kova::eOk) << i;
    }
}

TEST_F(CommandSession, PolylineKeepsItsVerticesAndClosure)
{
    // U takes back 9,9, so the vertices are 0,0, 4,0 and 4,3. Close sets the closed flag and does
    // not repeat the first point, which is why three vertices are expected and not four.
    run(L"PLINE", {L"0,0", L"4,0", L"9,9", L"U", L"4,3", L"Close"});
    run(L"PLINE", {L"0,0", L"1,1", L""});
    std::vector<KoDbObjectId> ids = entities();
    ASSERT_EQ(ids.size(), 2u);
    KoDbObjectPointer<KoDbPolyline> closed(ids[0], KoDb::kForRead), open(ids[1], KoDb::kForRead);
    EXPECT_EQ(closed->numVerts(), 3u);
    EXPECT_TRUE(closed->isClosed());
    EXPECT_EQ(open->numVerts(), 2u);
    EXPECT_FALSE(open->isClosed());
}

TEST_F(CommandSession, TextTakesHeightRotationAndBlanks)
{
    // The answers are position, height, rotation and text. The rotation is typed in degrees and
    // stored in radians, so 90 is compared with acos(0), a quarter turn. The blanks in the text
    // must not end the answer.
    run(L"TEXT", {L"1,2", L"3.5", L"90", L"Meeting room 2"});
    run(L"TEXT", {L"0,0", L"", L"", L"Again"}); // the last height is the default
    std::vector<KoDbObjectId> ids = entities();
    ASSERT_EQ(ids.size(), 2u);
    KoDbObjectPointer<KoDbText> t(ids[0], KoDb::kForRead), u(ids[1], KoDb::kForRead);
    EXPECT_EQ(t->textString(), L"Meeting room 2");
    EXPECT_DOUBLE_EQ(t->height(), 3.5);
    EXPECT_NEAR(t->rotation(), std::acos(0.0), 1e-9);
    EXPECT_DOUBLE_EQ(u->height(), 3.5);
}

// A block with one attribute definition, as a drawing would hold it.
KoDbObjectId makeTagBlock(KoDbDatabase* db)
{
    KoDbObjectPointer<KoDbBlockTable> table(db->blockTableId(), KoDb::kForWrite);
    auto block = std::make_unique<KoDbBlockTableRecord>();
    block->setName(L"DOORTAG");
    KoDbObjectId blockId;
    EXPECT_EQ(table->add(blockId, block.get()), Kova::eOk);
    // From here the database owns the record, so the unique_ptr lets go of it; deleting it here as
    // well would free it twice. The raw pointer stays usable until close().
    KoDbBlockTableRecord* b = block.release();
    auto* circle = new KoDbCircle(KoGePoint3d(0, 0, 0), KoGeVector3d(0, 0, 1), 1);
    EXPECT_EQ(b->appendKoDbEntity(circle), Kova::eOk);
    circle->close();
    auto* def = new KoDbAttributeDefinition();
    def->setTag(L"NUMBER");
    // INSERT shows the prompt together with the default text below, as in "Door number <D0>",
    // which the insert test looks for in the log.
    def->setPrompt(L"Door number");
    def->setTextString(L"D0");
    EXPECT_EQ(b->appendKoDbEntity(def), Kova::eOk);
    def->close();
    b->close();
    return blockId;
}

std::vector<std::wstring> attributeValues(KoDbObjectId refId)
{
    std::vector<std::wstring> values;
    KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForRead);
    // The caller owns the iterator, so it is held in a unique_ptr.
    std::unique_ptr<KoDbObjectIterator> it(ref->attributeIterator());
    for (; !it->done(); it->step()) {
        KoDbObjectPointer<KoDbAttribute> att(it->objectId(), KoDb::kForRead);
        values.push_back(att->tag() + L"=" + att->textString());
    }
    return values;
}

TEST_F(CommandSession, InsertAsksForAttributesAndDdatteChangesThem)
{
    makeTagBlock(db());
    // An unknown block name must end the command without leaving a reference behind.
    run(L"INSERT", {L"NOSUCH"});
    EXPECT_TRUE(entities().empty());
    // The lower-case name finds DOORTAG, so the lookup ignores case. After it come the insertion
    // point, the scale, the rotation and the value for NUMBER.
    run(L"INSERT", {L"doortag", L"10,0", L"2", L"0", L"D17"});
    std::vector<KoDbObjectId> ids = entities();
    ASSERT_EQ(ids.size(), 1u) << log();
    {
        // The scope closes this reference before _DDATTE has to change its attribute.
        KoDbObjectPointer<KoDbBlockReference> ref(ids[0], KoDb::kForRead);
        EXPECT_TRUE(ref->position().isEqualTo(KoGePoint3d(10, 0, 0)));
        EXPECT_DOUBLE_EQ(ref->scaleFactors().sx, 2.0);
    }
    EXPECT_EQ(attributeValues(ids[0]), std::vector<std::wstring>{L"NUMBER=D17"}) << log();
    EXPECT_NE(log().find(L"Door number <D0>"), std::wstring::npos);

    // A # followed by a handle picks that one object, with no need for a point on screen.
    run(L"_DDATTE", {L"#" + ids[0].handle().ascii(), L"D18"});
    EXPECT_EQ(attributeValues(ids[0]), std::vector<std::wstring>{L"NUMBER=D18"});

    clearLog();
    run(L"LIST", {L"#" + ids[0].handle().ascii(), L""});
    EXPECT_NE(log().find(L"block name: DOORTAG"), std::wstring::npos) << log();
}

// A redefinition that cannot be copied into the block (here a reference to the block itself)
// is refused whole: the block keeps what it held and the picked objects stay where they are.
TEST_F(CommandSession, ABlockRedefinitionThatCannotBeCopiedLeavesTheBlockAsItWas)
{
    run(L"LINE", {L"0,0", L"10,0", L""});
    // BLOCK takes the picked line out of the current space, so after INSERT the space holds the
    // reference alone, as checked below.
    run(L"BLOCK", {L"ROOM", L"0,0", L"ALL", L""});
    run(L"INSERT", {L"ROOM", L"5,5", L"", L""});
    KoDbObjectId room;
    {
        KoDbObjectPointer<KoDbBlockTable> table(db()->blockTableId(), KoDb::kForRead);
        ASSERT_EQ(table->getAt(L"ROOM", room), Kova::eOk);
    }
    // Opens the block anew on each call, so it shows the contents after the latest command, and
    // closes it again before the next one runs.
    const auto contents = [&] {
        std::vector<std::wstring> names;
        KoDbObjectPointer<KoDbBlockTableRecord> block(room, KoDb::kForRead);
        for (KoDbObjectId id : block->entityIds())
            if (!id.isErased())
                names.push_back(id.objectClass()->name());
        return names;
    };
    ASSERT_EQ(contents(), std::vector<std::wstring>{L"KoDbLine"}) << log();
    ASSERT_EQ(classNames(), std::vector<std::wstring>{L"KoDbBlockReference"}) << log();

    clearLog();
    // ROOM exists by now, so Yes answers the question whether to redefine it. ALL picks the only
    // object in the space, the reference to ROOM, which would put the block inside itself.
    run(L"BLOCK", {L"ROOM", L"Yes", L"0,0", L"ALL", L""});
    EXPECT_NE(log().find(L"could not be copied"), std::wstring::npos) << log();
    EXPECT_EQ(contents(), std::vector<std::wstring>{L"KoDbLine"});
    EXPECT_EQ(classNames(), std::vector<std::wstring>{L"KoDbBlockReference"});

    // One that can be copied replaces what the block held.
    run(L"CIRCLE", {L"20,20", L"2"});
    // The circle was drawn last, so it is at the back of the list. Picking it alone keeps the
    // reference to ROOM out of the new contents.
    run(L"BLOCK", {L"ROOM", L"Yes", L"0,0", L"#" + entities().back().handle().ascii(), L""});
    EXPECT_EQ(contents(), std::vector<std::wstring>{L"KoDbCircle"}) << log();
    EXPECT_EQ(classNames(), std::vector<std::wstring>{L"KoDbBlockReference"});
}

TEST_F(CommandSession, InsertOfADrawingFileWorksEachTime)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("koinsert-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "door.dwg";
    {
        KoDbDatabase door(true, true);
        KoDbObjectPointer<KoDbBlockTableRecord> ms(door.modelSpaceId(), KoDb::kForWrite);
        auto* line = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0));
        // The line is given the defaults of the database it will live in, which is not the
        // session's drawing.
        line->setDatabaseDefaults(&door);
        ASSERT_EQ(ms->appendKoDbEntity(line), Kova::eOk);
        line->close();
        // Closed before saving, so that the block is no longer open for write when the file is
        // written.
        ms.close();
        ASSERT_EQ(door.saveAs(file.wstring().c_str()), Kova::eOk);
    }
    // By the path with its extension, by the path without it, and by the block's name.
    for (const std::wstring& name : {file.wstring(), (dir / "door").wstring(), file.wstring(), std::wstring(L"door")})
        run(L"INSERT", {name, L"0,0", L"", L""});
    // Removed before the checks, so a failed ASSERT does not leave the directory behind.
    fs::remove_all(dir);
    const std::vector<KoDbObjectId> refs = entities();
    ASSERT_EQ(refs.size(), 4u) << log();
    KoDbObjectId block;
    for (KoDbObjectId id : refs) {
        KoDbObjectPointer<KoDbBlockReference> ref(id, KoDb::kForRead);
        ASSERT_EQ(ref.openStatus(), Kova::eOk);
        // The first reference sets the block the other three are compared with: four inserts must
        // share one definition, whichever way the drawing was named.
        if (block.isNull())
            block = ref->blockTableRecord();
        EXPECT_EQ(ref->blockTableRecord(), block);
    }
}

} // namespace
