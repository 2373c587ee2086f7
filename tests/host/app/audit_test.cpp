// AUDIT on a drawing the test damages: what it reports, what Yes mends, that No leaves alone.
#include "BlockDamage.h"
#include "commands_fixture.h"

#include "db/KoDbHandle.h"
#include "db/KoDbLayerTable.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbLine.h"
#include "ed/KoEditor.h"

#include <algorithm>

namespace {

struct CommandTrace : KoEditorReactor {
    std::vector<std::wstring> seen;
    void commandWillStart(const wchar_t* n) override { seen.push_back(L"start " + std::wstring(n)); }
    void commandEnded(const wchar_t* n) override { seen.push_back(L"end " + std::wstring(n)); }
};

class Audit : public CommandSession {
protected:
    // A line in the database that no block lists; `owner` is what it claims as its owner.
    KoDbObjectId strayLine(KoDbObjectId owner)
    {
        auto* line = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0));
        KoDbObjectId id;
        EXPECT_EQ(db()->addKoDbObject(id, line), Kova::eOk);
        if (!owner.isNull()) {
            EXPECT_EQ(line->setOwnerId(owner), Kova::eOk);
        }
        line->close();
        return id;
    }
    // An id of this drawing with no object behind it.
    KoDbObjectId nowhere()
    {
        KoDbObjectId id;
        EXPECT_EQ(db()->getObjectId(id, true, KoDbHandle(0xABCDE)), Kova::eOk);
        EXPECT_FALSE(id.isValid());
        return id;
    }
    std::wstring total() const
    {
        const std::wstring& l = log();
        size_t at = l.rfind(L"Total errors found");
        return at == std::wstring::npos ? L"" : l.substr(at, l.find(L'\n', at) - at);
    }
};

TEST_F(Audit, SoundDrawingHasNothingToReport)
{
    // Nested blocks, attributes of nothing, layers: what a plain drawing holds.
    KoDbObjectId inner = addBlock(L"INNER");
    appendEntity(inner, new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 0)));
    KoDbObjectId outer = addBlock(L"OUTER");
    appendEntity(outer, new KoDbBlockReference(KoGePoint3d(0, 0, 0), inner));
    appendEntity(db()->modelSpaceId(), new KoDbBlockReference(KoGePoint3d(5, 0, 0), outer));
    appendEntity(db()->modelSpaceId(), new KoDbBlockReference(KoGePoint3d(9, 0, 0), inner));
    ASSERT_EQ(run(L"AUDIT", {L"Yes"}), Kova::eOk);
    EXPECT_EQ(total(), L"Total errors found 0, fixed 0.") << log();
}

TEST_F(Audit, ReportsDamageAndMendsItOnlyWhenAsked)
{
    const KoDbObjectId ms = db()->modelSpaceId();
    KoDbObjectId a = addBlock(L"A"), b = addBlock(L"B");
    appendEntity(a, new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
    const KoDbObjectId aToB = appendEntity(a, new KoDbBlockReference(KoGePoint3d(0, 0, 0), b));
    // The database refuses to close a cycle: it is made behind its back.
    const KoDbObjectId bToA = appendEntity(b, new KoDbBlockReference(KoGePoint3d(0, 0, 0), addBlock(L"SPARE")));
    forceBlockOfReference(bToA, a);
    const KoDbObjectId msToA = appendEntity(ms, new KoDbBlockReference(KoGePoint3d(0, 0, 0), a));
    const KoDbObjectId toNothing = appendEntity(ms, new KoDbBlockReference(KoGePoint3d(0, 0, 0), nowhere()));
    const KoDbObjectId ownerless = strayLine(KoDbObjectId());
    const KoDbObjectId unlisted = strayLine(ms);
    const KoDbObjectId ownerGone = strayLine(nowhere());
    const KoDbObjectId kept = appendEntity(ms, new KoDbLine(KoGePoint3d(0, 5, 0), KoGePoint3d(1, 5, 0)));
    // A layer its table lost, still used by a line: reported, never erased with the line on it.
    auto* lost = new KoDbLayerTableRecord;
    lost->setName(L"LOST");
    KoDbObjectId lostLayer;
    ASSERT_EQ(db()->addKoDbObject(lostLayer, lost), Kova::eOk);
    ASSERT_EQ(lost->setOwnerId(db()->layerTableId()), Kova::eOk);
    lost->close();
    auto* onLost = new KoDbLine(KoGePoint3d(0, 9, 0), KoGePoint3d(1, 9, 0));
    ASSERT_EQ(onLost->setLayer(lostLayer), Kova::eOk);
    const KoDbObjectId onLostId = appendEntity(ms, onLost);

    CommandTrace trace;
    koedEditor()->addReactor(&trace);
    ASSERT_EQ(run(L"AUDIT", {L"No"}), Kova::eOk);
    koedEditor()->removeReactor(&trace);
    // Through the command stack: the module's watch of AUDIT hears it start and end.
    EXPECT_EQ(trace.seen, (std::vector<std::wstring>{L"start AUDIT", L"end AUDIT"}));
    const std::wstring first = log();
    EXPECT_EQ(total(), L"Total errors found 6, fixed 0.") << first;
    for (KoDbObjectId id : {ownerless, unlisted, ownerGone, toNothing, lostLayer})
        EXPECT_NE(first.find(id.handle().ascii()), std::wstring::npos) << id.handle().ascii() << "\n" << first;
    EXPECT_NE(first.find(L"Block \"A\" refers to itself through \"B\""), std::wstring::npos) << first;
    for (KoDbObjectId id : {aToB, bToA, msToA, toNothing, ownerless, unlisted, ownerGone})
        EXPECT_FALSE(id.isErased()) << "No must change nothing";

    clearLog();
    ASSERT_EQ(run(L"AUDIT", {L"Yes"}), Kova::eOk);
    EXPECT_EQ(total(), L"Total errors found 6, fixed 5.") << log();
    for (KoDbObjectId id : {ownerless, unlisted, ownerGone, toNothing})
        EXPECT_TRUE(id.isErased()) << id.handle().ascii();
    // One reference breaks the cycle; the other and the use of A in the model stay.
    EXPECT_NE(aToB.isErased(), bToA.isErased());
    EXPECT_FALSE(msToA.isErased());
    EXPECT_FALSE(kept.isErased());
    EXPECT_FALSE(lostLayer.isErased());
    EXPECT_FALSE(onLostId.isErased());

    // What could not be mended is still reported, and nothing else.
    clearLog();
    ASSERT_EQ(run(L"AUDIT", {L""}), Kova::eOk);
    EXPECT_EQ(total(), L"Total errors found 1, fixed 0.") << log();
}

TEST_F(Audit, LongChainOfBlocksIsWalkedWithoutRecursion)
{
    // Deep nesting a file may bring, closed into one loop at the end.
    std::vector<KoDbObjectId> blocks;
    for (int i = 0; i < 5000; ++i)
        blocks.push_back(addBlock((L"N" + std::to_wstring(i)).c_str()));
    for (size_t i = 0; i + 1 < blocks.size(); ++i)
        appendEntity(blocks[i], new KoDbBlockReference(KoGePoint3d(0, 0, 0), blocks[i + 1]));
    forceBlockOfReference(appendEntity(blocks.back(), new KoDbBlockReference(KoGePoint3d(0, 0, 0), addBlock(L"SPARE"))),
                          blocks.front());
    ASSERT_EQ(run(L"AUDIT", {L"Yes"}), Kova::eOk);
    EXPECT_EQ(total(), L"Total errors found 1, fixed 1.") << total();
}

} // namespace
