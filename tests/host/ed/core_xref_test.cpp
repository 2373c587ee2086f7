// External references from the editor's side: attach, graph of the current drawing, bind.
#include "HostSession.h"
#include "ed/KoEdXref.h"
#include "kodb.h"

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives each test a session and a directory of its own holding ref.dwg, a drawing with one line in
// model space.
class EdXrefTest : public HostSession {
protected:
    void SetUp() override
    {
        HostSession::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure has
        // to be checked before going on.
        if (HasFatalFailure())
            return;
        // The process id keeps test processes that run side by side out of each other's files.
        dir = fs::temp_directory_path() / ("koedxref-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        KoDbDatabase ref(true, true);
        {
            // The scope closes model space before the drawing is saved.
            KoDbObjectPointer<KoDbBlockTableRecord> ms(ref.modelSpaceId(), KoDb::kForWrite);
            auto* line = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(2, 0, 0));
            line->setDatabaseDefaults(&ref);
            ASSERT_EQ(ms->appendKoDbEntity(line), Kova::eOk);
            line->close();
        }
        ASSERT_EQ(ref.saveAs((dir / "ref.dwg").wstring().c_str()), Kova::eOk);
    }
    void TearDown() override
    {
        // The session ends first, so the attached drawing is done with before its file is removed.
        // The error_code form of remove_all reports a failure without throwing.
        HostSession::TearDown();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(EdXrefTest, AttachPlacesAResolvedReferenceThatBindsIntoTheDrawing)
{
    KoDbObjectId block, ref;
    ASSERT_EQ(koedXrefAttach((dir / "ref.dwg").wstring().c_str(), L"Ref", &block, &ref, KoGePoint3d(5, 5, 0)), Kova::eOk);
    {
        KoDbObjectPointer<KoDbBlockReference> r(ref, KoDb::kForRead);
        ASSERT_EQ(r.openStatus(), Kova::eOk);
        EXPECT_EQ(r->blockTableRecord(), block);
        EXPECT_EQ(r->ownerId(), db()->modelSpaceId());
        KoDbObjectPointer<KoDbBlockTableRecord> b(block, KoDb::kForRead);
        EXPECT_EQ(b->xrefStatus(), KoDb::kXrfResolved);
    }
    // Block names compare without case, so "ref" collides with the "Ref" attached above.
    EXPECT_EQ(koedXrefAttach((dir / "ref.dwg").wstring().c_str(), L"ref"), Kova::eDuplicateRecordName);

    // The caller's own root node for the drawing stays the graph's root.
    KoDbXrefGraph graph;
    // The graph takes over the node, so it is not deleted here. Filling the graph then adds just
    // the reference, which makes two nodes.
    auto* root = new KoDbXrefGraphNode(L"", KoDbObjectId(), db());
    ASSERT_EQ(graph.addNode(root), Kova::eOk);
    ASSERT_EQ(koedGetCurDwgXrefGraph(graph), Kova::eOk);
    EXPECT_EQ(graph.rootNode(), root);
    ASSERT_EQ(graph.numNodes(), 2);
    EXPECT_EQ(graph.node(1)->btrId(), block);

    // Another working database is another current drawing.
    {
        KoDbDatabase other(true, true);
        kodbHostApplicationServices()->setWorkingDatabase(&other);
        KoDbXrefGraph its;
        ASSERT_EQ(koedGetCurDwgXrefGraph(its), Kova::eOk);
        EXPECT_EQ(its.numNodes(), 1);
        EXPECT_EQ(its.rootNode()->database(), &other);
        // The working database must be set back before this scope ends, or the host services would
        // be left pointing at a destroyed drawing.
        kodbHostApplicationServices()->setWorkingDatabase(db());
    }

    ASSERT_EQ(koedXrefBind(L"Ref"), Kova::eOk);
    KoDbObjectPointer<KoDbBlockTableRecord> b(block, KoDb::kForRead);
    EXPECT_FALSE(b->isFromExternalReference());
    // The block keeps its id through the bind and now holds the one line of ref.dwg as its own
    // content.
    EXPECT_EQ(b->entityIds().length(), 1);
}

TEST_F(EdXrefTest, AMissingFileStillGetsItsBlockAndReference)
{
    KoDbObjectId block, ref;
    // The error reports the missing file, yet both ids are filled in, so a caller must not take
    // the error to mean that nothing was added to the drawing.
    EXPECT_EQ(koedXrefAttach((dir / "gone.dwg").wstring().c_str(), L"Gone", &block, &ref), Kova::eFileNotFound);
    EXPECT_FALSE(block.isNull());
    EXPECT_FALSE(ref.isNull());
    // Resolving goes through; the reference itself says that its file is not there.
    EXPECT_EQ(koedXrefResolve(nullptr, true), Kova::eOk);
    KoDbObjectPointer<KoDbBlockTableRecord> gone(block, KoDb::kForRead);
    EXPECT_EQ(gone->xrefStatus(), KoDb::kXrfFileNotFound);
    // Closed by hand so that the block is not still open for reading while the bind works on it.
    gone.close();
    EXPECT_EQ(koedXrefBind(L"Gone"), Kova::eFileNotFound);
}

} // namespace
