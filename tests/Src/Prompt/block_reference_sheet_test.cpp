// Inserting a block reference through the sheet: the dragged insertion point and turn, what
// the command fixes in advance, the attributes with their values and turns, the annotation
// scales, and the attribute editor.
#include "ModuleSession.h"
#include "Prompt/OxaUiPromptBlockReference.h"
#include "RefusingReactor.h"
#include "db/KoDbAnnotationScale.h"
#include "db/KoDbAnnotative.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectContextPE.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbAttribute.h"
#include "db/entities/KoDbAttributeDefinition.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbLine.h"
#include "koed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using S = OxaUiPr::Status;
// Runs the insertion sheet against a scripted session and reads the drawing back. A test builds a
// block, fixes some of the sheet's values in advance, queues replies for the prompts that stay on,
// calls go() and then compares its status, the sheet's objectId() and the references found in
// model space. The order counts: block, UCS and replies are set up before go(), and results are
// read after it. Objects pass between the steps as ids, and what is opened through a
// KoDbObjectPointer is closed again when the pointer's scope ends.
constexpr double kPi = std::numbers::pi;

// The base session supplies db() and the scripted replies; added here are the block builder and
// the read-back helpers, which return ids or copied values so that they leave nothing open behind
// them.
class BlockReferenceSheetTest : public ModuleSession {
protected:
    // A block "Door" with a line and, unless bare, the definitions NUMBER and ROOM and a
    // constant LOGO.
    KoDbObjectId addBlock(bool bare = false, const wchar_t* name = L"Door")
    {
        // This pointer stays open until the close() at the end, beyond the scope of the table,
        // because the entities are still appended through it.
        auto* rec = new KoDbBlockTableRecord();
        rec->setName(name);
        KoDbObjectId id;
        {
            // The inner scope closes the block table as soon as the record is in, so it is not
            // held open for write while the entities follow.
            KoDbObjectPointer<KoDbBlockTable> table(db()->blockTableId(), KoDb::kForWrite);
            EXPECT_EQ(table->add(id, rec), Kova::eOk);
        }
        // Appending hands the entity over to the record, so it is closed here and not deleted.
        // Callers must finish their settings first, as with the turn of NUMBER, since the pointer
        // is closed on return.
        const auto add = [&](KoDbEntity* e) {
            KoDbObjectId part;
            EXPECT_EQ(rec->appendKoDbEntity(part, e), Kova::eOk);
            e->close();
        };
        add(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
        if (!bare) {
            // Later tests count on these figures: the height gives 2.0 / 50 = 0.04 in the
            // annotation test, and the turn of 0.25 is the base of the expected values in
            // AttributeTurns. Change them together.
            auto* number = new KoDbAttributeDefinition(KoGePoint3d(0, 1, 0), L"?", L"NUMBER", L"Number", 2.0);
            number->setRotation(0.25);
            add(number);
            add(new KoDbAttributeDefinition(KoGePoint3d(0, 2, 0), L"Office", L"ROOM", L"Room"));
            auto* logo = new KoDbAttributeDefinition(KoGePoint3d(0, 3, 0), L"ACME", L"LOGO", L"");
            // A constant definition yields no attribute on the reference, so this block has three
            // definitions but its references carry two attributes.
            logo->setConstant(true);
            add(logo);
        }
        rec->close();
        return id;
    }

    // Gathered anew on each call. References of earlier sheets in the same test are still there,
    // so a loop has to compare with a count taken just before.
    std::vector<KoDbObjectId> references() { return entitiesOf(db()->modelSpaceId(), KoDbBlockReference::desc()); }

    struct Att {
        std::wstring text;
        double rotation;
        double height;
        std::vector<std::wstring> contexts;
    };
    // Keyed by the tag as stored, in upper case for these blocks. Reading a missing tag with []
    // adds an empty entry with zero numbers, so tests that care about presence check the size
    // first.
    std::map<std::wstring, Att> attributes(KoDbObjectId refId)
    {
        std::map<std::wstring, Att> out;
        KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForRead);
        for (const KoDbObjectId& id : ref->attributeIds()) {
            KoDbObjectPointer<KoDbAttribute> a(id, KoDb::kForRead);
            out[a->tag()] = {a->textString(), a->rotation(), a->height(),
                             KoDbObjectContextPE::getObjectContextPE(a.object())->contextNames(a.object())};
        }
        return out;
    }

    static bool near(const KoGePoint3d& a, const KoGePoint3d& b) { return a.distanceTo(b) < 1e-9; }
};

TEST_F(BlockReferenceSheetTest, WithNothingToAskTheCommandDecidesWhetherToAdd)
{
    // A bare block keeps attributes and their editor out of the test, which is then about the
    // insertion alone.
    const KoDbObjectId block = addBlock(true);
    for (bool promptForScale : {false, true}) {
        OxaUiPromptBlockReference sheet;
        // The block is stored as "Door"; the comparison with its id further down shows that the
        // name is found regardless of case.
        sheet.setBlock(L"DOOR");
        sheet.setPromptForInsertion(false);
        sheet.setPromptForRotation(0);
        sheet.setPromptForScale(promptForScale);
        sheet.setInsertionPoint(KoGePoint3d(4, 5, 0));
        sheet.setRotation(kPi / 2);
        sheet.setScale(KoGeScale3d(2, 2, 2));
        EXPECT_EQ(sheet.go(), S::eOk);
        // With the scale prompt off the sheet adds the reference itself; with it on the id stays
        // null and nothing is added. The status is eOk in both rounds, so a caller has to look at
        // the id to tell them apart.
        EXPECT_EQ(sheet.objectId().isNull(), promptForScale);
    }
    EXPECT_EQ(occurrences(L"Specify"), 0) << "nothing was asked";
    const std::vector<KoDbObjectId> refs = references();
    ASSERT_EQ(refs.size(), 1u);
    KoDbObjectPointer<KoDbBlockReference> ref(refs[0], KoDb::kForRead);
    EXPECT_EQ(ref->blockTableRecord(), block);
    EXPECT_TRUE(near(ref->position(), KoGePoint3d(4, 5, 0)));
    EXPECT_NEAR(ref->rotation(), kPi / 2, 1e-12);
    EXPECT_EQ(ref->scaleFactors().sx, 2.0);

    OxaUiPromptBlockReference unknown;
    unknown.setBlock(L"Window");
    replies({L"1,1", L"0"});
    // An unknown block name is not reported by the status either: go() ends with eOk and the null
    // id is the sign that there is no reference.
    EXPECT_EQ(unknown.go(), S::eOk);
    EXPECT_TRUE(unknown.objectId().isNull()) << "no block, no reference";
}

TEST_F(BlockReferenceSheetTest, DragsThePointThenTheTurn)
{
    addBlock(true);
    OxaUiPromptBlockReference sheet;
    sheet.setBlock(L"Door");
    // The "~move" entries drag the cursor without answering. From (10, 2) the cursor at (10, 7)
    // lies straight up, a turn of pi / 2, yet the reference ends at pi / 6: the typed 30 is taken
    // in degrees and replaces the dragged turn.
    replies({L"~move 3,3", L"10,2", L"~move 10,7", L"30"});
    EXPECT_EQ(sheet.go(), S::eOk);
    EXPECT_EQ(occurrences(L"Specify insertion point: "), 1);
    EXPECT_EQ(occurrences(L"Specify rotation angle: "), 1);
    ASSERT_FALSE(sheet.objectId().isNull());
    EXPECT_EQ(sheet.preview(), nullptr) << "the preview became the reference";
    KoDbObjectPointer<KoDbBlockReference> ref(sheet.objectId(), KoDb::kForRead);
    EXPECT_TRUE(near(ref->position(), KoGePoint3d(10, 2, 0)));
    EXPECT_NEAR(ref->rotation(), kPi / 6, 1e-9);
    EXPECT_TRUE(near(sheet.insertionPoint(), KoGePoint3d(10, 2, 0)));

    // Without the turn the point alone adds it.
    OxaUiPromptBlockReference pointOnly;
    pointOnly.setBlock(L"Door");
    pointOnly.setPromptForRotation(0);
    replies({L"-4,1"});
    EXPECT_EQ(pointOnly.go(), S::eOk);
    EXPECT_EQ(references().size(), 2u);
    // Zero although the first sheet printed this prompt once: the counted text does not reach back
    // to the earlier run.
    EXPECT_EQ(occurrences(L"Specify rotation angle: "), 0);
}

TEST_F(BlockReferenceSheetTest, EmptyRepliesAndCancels)
{
    addBlock(true);
    struct Case {
        std::vector<std::wstring> replies;
        S status;
        bool added;
    };
    // A cancel at either prompt leaves the drawing as it was, even when the point was already
    // given. An empty reply ends the sheet at the point but merely repeats the question at the
    // turn, which is why the last row needs a third reply.
    const Case cases[] = {
        {{L""}, S::eNone, false},
        {{L"^C"}, S::eCancel, false},
        {{L"2,2", L"^C"}, S::eCancel, false},
        {{L"2,2", L"", L"^C"}, S::eCancel, false}, // the turn takes no empty reply
        {{L"2,2", L"", L"45"}, S::eOk, true},
    };
    for (const Case& c : cases) {
        // Taken inside the loop because the drawing is shared by the rows, and a row that adds a
        // reference would shift the count for the ones after it.
        const size_t before = references().size();
        OxaUiPromptBlockReference sheet;
        sheet.setBlock(L"Door");
        replies(c.replies);
        EXPECT_EQ(sheet.go(), c.status) << c.replies.size();
        EXPECT_EQ(references().size(), before + (c.added ? 1 : 0)) << c.replies.size();
        if (c.added) {
            KoDbObjectPointer<KoDbBlockReference> ref(sheet.objectId(), KoDb::kForRead);
            EXPECT_NEAR(ref->rotation(), kPi / 4, 1e-12);
        }
    }
}

TEST_F(BlockReferenceSheetTest, ThePreviewFollowsTheDragInTheUcs)
{
    addBlock(true);
    KoGeMatrix3d ucs;
    // The UCS x axis is the world y axis and its y axis the negative world x axis, from origin
    // (10, 0). The typed (1, 2) is thus the world point (10 - 2, 0 + 1) = (8, 1), and (5, 2) is
    // (8, 5). The band between them runs along world y, which is turn 0 in the UCS.
    ucs.setCoordSystem({10, 0, 0}, KoGeVector3d::kYAxis, -KoGeVector3d::kXAxis, KoGeVector3d::kZAxis);
    ASSERT_EQ(koedSetCurrentUCS(ucs), Kova::eOk);
    OxaUiPromptBlockReference sheet;
    sheet.setBlock(L"Door");
    // Typed points are UCS points; the turn's rubber band starts at the world insertion point.
    replies({L"1,2", L"~move 5,2", L"^C"});
    EXPECT_EQ(sheet.go(), S::eCancel);
    // After a cancel the sheet still holds its preview, since no reference took it over; that
    // makes the dragged state readable here.
    ASSERT_NE(sheet.preview(), nullptr);
    EXPECT_TRUE(near(sheet.insertionPoint(), KoGePoint3d(1, 2, 0)));
    EXPECT_TRUE(near(sheet.preview()->position(), KoGePoint3d(1, 2, 0))) << "kept in UCS values between draws";
    // Along the UCS x axis from the insertion point, the world point (8, 1).
    EXPECT_NEAR(sheet.preview()->rotation(), 0.0, 1e-9);
}

TEST_F(BlockReferenceSheetTest, AttributeValuesByTagOrForAll)
{
    addBlock();
    OxaUiPromptBlockReference sheet;
    sheet.setBlock(L"Door");
    // Keeps the attribute editor from asking, so that the two replies for point and turn are
    // enough.
    sheet.setPromptForAttributes(0);
    // The tag is matched regardless of case, here "number" against NUMBER. ROOM gets no value and
    // falls back to the text of its definition.
    sheet.setAttributeDefault(L"number", L"101");
    replies({L"0,0", L"0"});
    ASSERT_EQ(sheet.go(), S::eOk);
    std::map<std::wstring, Att> atts = attributes(sheet.objectId());
    ASSERT_EQ(atts.size(), 2u) << "a constant definition gets no attribute";
    EXPECT_EQ(atts[L"NUMBER"].text, L"101");
    EXPECT_EQ(atts[L"ROOM"].text, L"Office");

    OxaUiPromptBlockReference all;
    all.setBlock(L"Door");
    all.setPromptForAttributes(0);
    all.setAttributeDefault(L"NUMBER", L"101");
    // Without a tag the value goes to all attributes and outranks the one set for NUMBER just
    // before.
    all.setAttributeDefault(L"Same");
    replies({L"0,0", L"0"});
    ASSERT_EQ(all.go(), S::eOk);
    atts = attributes(all.objectId());
    EXPECT_EQ(atts[L"NUMBER"].text, L"Same");
    EXPECT_EQ(atts[L"ROOM"].text, L"Same");
}

TEST_F(BlockReferenceSheetTest, SomeAttributesAfterTheReferenceIsInTheDrawing)
{
    const KoDbObjectId block = addBlock();
    KoDbObjectIdArray definitions(0, 8);
    {
        KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForRead);
        KoDbBlockTableRecordIterator* it = nullptr;
        rec->newIterator(it);
        for (; !it->done(); it->step()) {
            KoDbObjectId id;
            it->getEntityId(id);
            KoDbObjectPointer<KoDbAttributeDefinition> def(id, KoDb::kForRead);
            // The block also holds a line, which cannot be opened as a definition. The status has
            // to be tested first: the && then keeps tag() from being called on a pointer that
            // holds no object.
            if (def.openStatus() == Kova::eOk && def->tag() == L"ROOM")
                definitions.append(id);
        }
        // newIterator() hands the iterator to the caller, so it is deleted here, while the record
        // it walks is still open.
        delete it;
    }
    OxaUiPromptBlockReference sheet;
    sheet.setBlock(L"Door");
    sheet.setPromptForAttributes(0);
    sheet.setAttributesAfterAppend(true, definitions);
    replies({L"0,0", L"0"});
    ASSERT_EQ(sheet.go(), S::eOk);
    EXPECT_EQ(attributes(sheet.objectId()).size(), 2u);
    // Both attributes end up on the reference, but the list of appended ids names just the one
    // whose definition was passed in.
    ASSERT_EQ(sheet.appendedAttributeIds().length(), 1);
    KoDbObjectPointer<KoDbAttribute> room(sheet.appendedAttributeIds()[0], KoDb::kForRead);
    EXPECT_EQ(room->tag(), L"ROOM");
}

// An attribute a reactor refuses by a throw as it joins the reference in the drawing: the throw reaches
// the caller, the attribute is freed (the sanitizers' leak check holds that) and the reference closed.
TEST_F(BlockReferenceSheetTest, AnAttributeARefusedAppendGivesBackIsFreed)
{
    RefusingReactor refusing;
    refusing.refuse(KoDbAttribute::desc());
    const KoDbObjectId block = addBlock();
    KoDbObjectIdArray definitions(0, 8);
    {
        KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForRead);
        for (KoDbObjectId id : rec->entityIds())
            if (id.objectClass()->isDerivedFrom(KoDbAttributeDefinition::desc()))
                definitions.append(id);
    }
    OxaUiPromptBlockReference sheet;
    sheet.setBlock(L"Door");
    sheet.setPromptForAttributes(0);
    sheet.setAttributesAfterAppend(true, definitions);
    replies({L"0,0", L"0"});
    // Attached only now, after the block was built, and removed before the checks: the reactor is
    // a local object, and the database must not keep its address beyond the test.
    db()->addReactor(&refusing);
    EXPECT_THROW(sheet.go(), std::runtime_error);
    db()->removeReactor(&refusing);
    const std::vector<KoDbObjectId> refs = entitiesOf(db()->modelSpaceId(), KoDbBlockReference::desc());
    // The throw does not take the reference back; it was in the drawing before the attribute was
    // refused and stays there.
    ASSERT_EQ(refs.size(), 1u);
    // Opening for write fails while someone else still has the object open, so eOk here shows that
    // the sheet closed the reference on its way out.
    KoDbObjectPointer<KoDbBlockReference> ref(refs[0], KoDb::kForWrite);
    EXPECT_EQ(ref.openStatus(), Kova::eOk);
}

TEST_F(BlockReferenceSheetTest, AttributeTurns)
{
    addBlock();
    // A UCS turned a quarter about z: world-transformed references get the quarter added.
    KoGeMatrix3d ucs;
    ucs.setCoordSystem(KoGePoint3d::kOrigin, KoGeVector3d::kYAxis, -KoGeVector3d::kXAxis, KoGeVector3d::kZAxis);
    ASSERT_EQ(koedSetCurrentUCS(ucs), Kova::eOk);
    struct Case {
        bool toWorld;
        OxaAttributeTextAngle::Type rule;
        bool textRotationSet;
        double rotation;
        double number; // expected turn of NUMBER (definition turn 0.25)
    };
    // For a reference turned by pi, kAsDefined gives 0.25 + pi, which reads upside down; kReadable
    // takes the half turn off again and leaves 0.25. kHorizontal drops both the definition's turn
    // and the reference's, hence 0. In the last row the 0.5 stands in for the reference's pi, and
    // the quarter of the UCS still comes on top.
    const Case cases[] = {
        {true, OxaAttributeTextAngle::kAsDefined, false, 0.0, 0.25 + kPi / 2},
        {false, OxaAttributeTextAngle::kAsDefined, false, 0.0, 0.25},
        {false, OxaAttributeTextAngle::kAsDefined, false, kPi, 0.25 + kPi},
        {false, OxaAttributeTextAngle::kReadable, false, kPi, 0.25},
        {false, OxaAttributeTextAngle::kHorizontal, false, 1.0, 0.0},
        {true, OxaAttributeTextAngle::kReadable, true, kPi, 0.25 + 0.5 + kPi / 2}, // the fixed text turn wins
    };
    for (const Case& c : cases) {
        OxaUiPromptBlockReference sheet;
        sheet.setBlock(L"Door");
        sheet.setPromptForInsertion(false);
        sheet.setPromptForRotation(0);
        // Needed for the reference to be added: with the other prompts off, a scale prompt left on
        // would make go() return without one.
        sheet.setPromptForScale(false);
        sheet.setPromptForAttributes(0);
        sheet.setTransformToWorld(c.toWorld);
        sheet.setAttributeTextAngle(c.rule);
        // The value is passed in every row; the flag alone decides whether it counts.
        sheet.setTextRotation(0.5, c.textRotationSet);
        sheet.setRotation(c.rotation);
        ASSERT_EQ(sheet.go(), S::eOk);
        const double turn = attributes(sheet.objectId())[L"NUMBER"].rotation;
        // Turns that differ by whole circles are equal. The remainder folds the difference into
        // -pi to pi, so a turn stored as x or x + 2 pi passes alike.
        EXPECT_NEAR(std::remainder(turn - c.number, 2 * kPi), 0.0, 1e-9) << c.rule << " " << c.rotation;
    }
}

TEST_F(BlockReferenceSheetTest, AnnotativeBlocksTakeTheirScale)
{
    const KoDbObjectId block = addBlock();
    {
        // Marked before the first insertion and closed at the end of the scope, so the sheet meets
        // a finished annotative block.
        KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForWrite);
        ASSERT_EQ(kodbSetAnnotative(rec.object(), true), Kova::eOk);
    }
    OxaUiPromptBlockReference own;
    own.setBlock(L"Door");
    own.setPromptForAttributes(0);
    own.setAnnoScale(50.0, L"1:50", 1.0, 50.0);
    replies({L"0,0", L"0"});
    ASSERT_EQ(own.go(), S::eOk);
    {
        KoDbObjectPointer<KoDbBlockReference> ref(own.objectId(), KoDb::kForRead);
        EXPECT_EQ(KoDbObjectContextPE::getObjectContextPE(ref.object())->contextNames(ref.object()),
                  (std::vector<std::wstring>{L"1:50"}));
    }
    bool listed = false;
    for (const KoDbAnnotationScale& s : kodbAnnotationScales(db())) {
        std::wstring name;
        s.getName(name);
        listed = listed || name == L"1:50";
    }
    EXPECT_TRUE(listed) << "the missing scale was added to the drawing";
    std::map<std::wstring, Att> atts = attributes(own.objectId());
    // The scale in force (1:1) first, then the reference's own; sized by 1 / (50 x 1).
    EXPECT_EQ(atts[L"NUMBER"].contexts, (std::vector<std::wstring>{L"1:1", L"1:50"}));
    // 2.0 / 50 = 0.04: the attribute is scaled down from the height of its definition, not merely
    // given the extra scale.
    EXPECT_NEAR(atts[L"NUMBER"].height, 2.0 / 50, 1e-12);

    OxaUiPromptBlockReference current;
    current.setBlock(L"Door");
    current.setPromptForAttributes(0);
    replies({L"0,0", L"0"});
    ASSERT_EQ(current.go(), S::eOk);
    // Stays open for read while attributes() opens the same reference again; that works because
    // both opens are for reading.
    KoDbObjectPointer<KoDbBlockReference> ref(current.objectId(), KoDb::kForRead);
    EXPECT_EQ(KoDbObjectContextPE::getObjectContextPE(ref.object())->contextNames(ref.object()),
              (std::vector<std::wstring>{L"1:1"}));
    atts = attributes(current.objectId());
    EXPECT_TRUE(atts[L"NUMBER"].contexts.empty()) << "without a scale of its own attributes keep theirs";
    EXPECT_NEAR(atts[L"NUMBER"].height, 2.0, 1e-12);
}

TEST_F(BlockReferenceSheetTest, TheAttributeEditorOpensOnlyForAddedAttributes)
{
    addBlock();
    addBlock(true, L"Plain");
    OxaUiPromptBlockReference sheet;
    sheet.setBlock(L"Door");
    // The attribute prompt is left at its default here, so two more replies are due: "42" for
    // NUMBER and an empty one that keeps "Office" for ROOM. The constant LOGO is not asked for.
    replies({L"0,0", L"0", L"42", L""});
    ASSERT_EQ(sheet.go(), S::eOk);
    EXPECT_EQ(occurrences(L"Enter value for NUMBER <?>: "), 1);
    EXPECT_EQ(attributes(sheet.objectId())[L"NUMBER"].text, L"42");
    EXPECT_EQ(attributes(sheet.objectId())[L"ROOM"].text, L"Office");

    OxaUiPromptBlockReference plain;
    plain.setBlock(L"Plain");
    // Nothing switches the attribute prompt off for this sheet; it is the lack of attributes that
    // keeps the editor closed, and two replies suffice.
    replies({L"0,0", L"0"});
    ASSERT_EQ(plain.go(), S::eOk);
    EXPECT_EQ(occurrences(L"Enter value for"), 0) << "no editor for a block without attributes";
}

} // namespace
