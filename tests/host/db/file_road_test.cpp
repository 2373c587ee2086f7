// The road an export takes through the database: copy, save and read back beside the drawing,
// resolve and bind its references, turn fields to text, copy again and write in an older version.
#include "file_sample.h"

#include "db/KoDbField.h"
#include "db/KoDbXref.h"

namespace {

using namespace filetest;

// The label and the xref block are looked up in the final file by the handles they had in the
// source drawing. The test therefore passes only if handles survive both wblock calls, every save
// and read, the bind and the field conversion.
TEST_F(FileTest, ACopySavedAndReadBackBindsItsReferencesAndLeavesTheDrawingAlone)
{
    // The referenced drawing lies beside the user's and is named relatively.
    {
        KoDbDatabase grid(true, true);
        // This circle is the only entity in the referenced drawing. The check near the end relies
        // on that when it expects the bound block to hold exactly one entity of class KoDbCircle.
        append(grid.modelSpaceId(), new KoDbCircle(KoGePoint3d(0, 0, 0), KoGeVector3d::kZAxis, 2), &grid);
        ASSERT_EQ(grid.saveAs(path("grid.dwg").c_str()), Kova::eOk);
    }
    buildSample(db);
    ASSERT_EQ(db->saveAs(path("user.dwg").c_str()), Kova::eOk);
    KoDbObjectId gridBlock;
    ASSERT_EQ(kodbAttachXref(db, L"grid.dwg", L"Grid", gridBlock), Kova::eOk);
    append(db->modelSpaceId(), new KoDbBlockReference(KoGePoint3d(1, 1, 0), gridBlock), db);
    auto* label = new KoDbText(KoGePoint3d(0, 0, 0), L"");
    const KoDbObjectId labelId = append(db->modelSpaceId(), label, db);
    {
        // The scope ends the write access to the text before the drawing is saved and filed below.
        KoDbObjectPointer<KoDbText> t(labelId, KoDb::kForWrite);
        auto* field = new KoDbField(L"%<\\Area>%");
        field->setEvaluatorId(L"AreaEval");
        // The text itself starts empty, so finding "12 m2" in the output shows that it came from
        // the field.
        field->setValue(L"12 m2");
        KoDbObjectId fieldId;
        ASSERT_EQ(kodbSetField(t.object(), L"TEXT", field, fieldId), Kova::eOk);
    }
    ASSERT_EQ(db->saveAs(path("user.dwg").c_str()), Kova::eOk);
    // Both snapshots are taken after the last intended change to db, so any later difference comes
    // from the export steps.
    const std::string userBefore = slurp(dir / "user.dwg");
    const auto before = filedContents(db);

    KoDbDatabase* copy = nullptr;
    ASSERT_EQ(db->wblock(copy), Kova::eOk);
    // The second pass saves a database that was itself read from a file and had its references
    // resolved, so the reference must survive that state too.
    for (int pass = 0; pass < 2; ++pass) {
        const std::wstring temp = path("Oxa1.dwg");
        ASSERT_EQ(copy->saveAs(temp.c_str(), true, KoDb::kDwgVersionCurrent), Kova::eOk);
        delete copy;
        copy = new KoDbDatabase(false, true);
        ASSERT_EQ(copy->readDwgFile(temp.c_str()), Kova::eOk);
        // The temporary file goes before the references are resolved, so resolving cannot depend
        // on it. Removing a file that does not exist is not an error here.
        fs::remove(dir / "Oxa1.dwg");
        fs::remove(dir / "Oxa1.bak");
        ASSERT_EQ(kodbResolveXrefs(copy), Kova::eOk) << "pass " << pass;
    }
    // Ownership moves to the smart pointer only now, because the loop deletes and replaces the raw
    // pointer on each pass.
    std::unique_ptr<KoDbDatabase> work(copy);
    ASSERT_EQ(kodbBindXref(work.get(), L"Grid", true), Kova::eOk);
    KoArray<KoString> evaluators;
    evaluators.append(L"AreaEval");
    ASSERT_EQ(kodbConvertFieldsToText(work.get(), evaluators), Kova::eOk);

    KoDbDatabase* raw = nullptr;
    ASSERT_EQ(work->wblock(raw), Kova::eOk);
    std::unique_ptr<KoDbDatabase> final(raw);
    ASSERT_EQ(final->saveAs(path("out.dwg").c_str(), false, KoDb::kDwgVersion27), Kova::eOk);

    KoDbDatabase out(false, true);
    ASSERT_EQ(out.readDwgFile(path("out.dwg").c_str()), Kova::eOk);
    EXPECT_EQ(out.originalFileVersion(), KoDb::kDwgVersion27);
    KoDbObjectId label2;
    ASSERT_EQ(out.getObjectId(label2, false, labelId.handle()), Kova::eOk);
    {
        KoDbObjectPointer<KoDbText> t(label2, KoDb::kForRead);
        EXPECT_EQ(t->textString(), L"12 m2");
        EXPECT_TRUE(kodbGetField(t.object(), L"TEXT").isNull());
    }
    KoDbObjectId bound;
    ASSERT_EQ(out.getObjectId(bound, false, gridBlock.handle()), Kova::eOk);
    {
        KoDbObjectPointer<KoDbBlockTableRecord> b(bound, KoDb::kForRead);
        EXPECT_FALSE(b->isFromExternalReference());
        ASSERT_EQ(b->entityIds().length(), 1);
        EXPECT_EQ(b->entityIds().first().objectClass(), KoDbCircle::desc());
    }
    // Nothing was left beside the drawing, and the drawing is as it was.
    EXPECT_FALSE(fs::exists(dir / "Oxa1.dwg"));
    EXPECT_FALSE(fs::exists(dir / "Oxa1.bak"));
    EXPECT_EQ(slurp(dir / "user.dwg"), userBefore);
    // Map equality also fails on an added or a missing object, not just on a changed one.
    EXPECT_EQ(filedContents(db), before);
    KoDbObjectPointer<KoDbBlockTableRecord> still(gridBlock, KoDb::kForRead);
    EXPECT_TRUE(still->isFromExternalReference());
}

} // namespace
