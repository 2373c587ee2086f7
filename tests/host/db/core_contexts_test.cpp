// The scales an object is drawn for, kept with the object through the drawing file, and whether
// it is annotative, which a block reference takes from its block.
#include "core_fixture.h"

#include "db/KoDbObjectContextPE.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::wstring>;

// Exercises the scales kept with an entity and the annotative flag of a block, both through
// extension objects that the host has to register first. The first test edits the scale list of an
// open dot, closes it, saves the drawing and reads it into a second database, where the list is
// checked again. The second makes a block reference before its block becomes annotative, so the
// answer has to follow the block's present state and not a copy taken when the reference was made.
TEST_F(DbCore, ObjectContextsAreAddedOnceRemovedAndFiled)
{
    kohost::registerObjectContextPEs();
    const KoDbObjectId id = addDot(1.0);
    KoDbObjectPointer<CoreTestDot> dot(id, KoDb::kForWrite);
    KoDbObjectContextPE* pe = KoDbObjectContextPE::getObjectContextPE(dot.object());
    ASSERT_NE(pe, nullptr);
    EXPECT_TRUE(pe->supportsCollection(dot.object(), kodbAnnotationScaleCollectionName()));
    EXPECT_FALSE(pe->supportsCollection(dot.object(), L"OTHER"));
    EXPECT_EQ(pe->addCurrentContext(dot.object(), L"OTHER"), Kova::eInvalidInput);

    const KoDbAnnotationScale fifty(L"1:50", 1, 50);
    ASSERT_EQ(pe->addCurrentContext(dot.object(), kodbAnnotationScaleCollectionName()), Kova::eOk);
    ASSERT_EQ(pe->addContext(dot.object(), fifty), Kova::eOk);
    // Given as 2:100 under the same name, the scale is accepted again without a second entry; a
    // repeated removal, by contrast, is an error.
    ASSERT_EQ(pe->addContext(dot.object(), KoDbAnnotationScale(L"1:50", 2, 100)), Kova::eOk);
    EXPECT_EQ(pe->contextNames(dot.object()), (Names{L"1:1", L"1:50"})) << "a scale is there once";
    EXPECT_TRUE(pe->hasContext(dot.object(), fifty));
    EXPECT_EQ(pe->removeContext(dot.object(), KoDbAnnotationScale(L"1:1", 1, 1)), Kova::eOk);
    EXPECT_EQ(pe->removeContext(dot.object(), KoDbAnnotationScale(L"1:1", 1, 1)), Kova::eKeyNotFound);
    dot->close();

    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "contexts.dwg";
    ASSERT_EQ(db->saveAs(file.wstring().c_str()), Kova::eOk);
    KoDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(file.wstring().c_str()), Kova::eOk);
    std::filesystem::remove(file);
    KoDbObjectId backId;
    // An object id belongs to one database, while the handle is kept in the file, so the handle is
    // what finds the dot in the copy.
    ASSERT_EQ(back.getObjectId(backId, false, id.handle()), Kova::eOk);
    KoDbObjectPointer<KoDbEntity> read(backId, KoDb::kForRead);
    ASSERT_EQ(read.openStatus(), Kova::eOk);
    // The extension object got from the first dot serves this one too, since each call names the
    // object it is about.
    EXPECT_EQ(pe->contextNames(read.object()), (Names{L"1:50"}));
}

TEST_F(DbCore, ABlockReferenceIsAnnotativeWhenItsBlockIs)
{
    kohost::registerObjectContextPEs();
    auto* block = new KoDbBlockTableRecord();
    block->setName(L"Tag");
    KoDbObjectId blockId;
    {
        KoDbObjectPointer<KoDbBlockTable> table(db->blockTableId(), KoDb::kForWrite);
        ASSERT_EQ(table->add(blockId, block), Kova::eOk);
    }
    KoDbBlockReference ref(KoGePoint3d(0, 0, 0), blockId);
    const auto* pe = KoDbAnnotativeObjectPE::cast(ref.queryX(KoDbAnnotativeObjectPE::desc()));
    ASSERT_NE(pe, nullptr);
    EXPECT_FALSE(pe->annotative(&ref));
    // The block is still open for write from its creation, and is closed before it is opened again
    // for read below.
    ASSERT_EQ(kodbSetAnnotative(block, true), Kova::eOk);
    block->close();
    EXPECT_TRUE(pe->annotative(&ref));
    const auto* general = KoDbAnnotativeObjectPE::cast(block->queryX(KoDbAnnotativeObjectPE::desc()));
    ASSERT_NE(general, nullptr);
    KoDbObjectPointer<KoDbBlockTableRecord> rec(blockId, KoDb::kForRead);
    EXPECT_TRUE(general->annotative(rec.object()));
}

} // namespace
