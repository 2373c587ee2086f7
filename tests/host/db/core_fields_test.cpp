// Fields of texts: kept through filing, converted to plain text by evaluator.
#include "core_fixture.h"

#include "db/entities/KoDbEntities.h"

#include <filesystem>
#include <unistd.h>

namespace {

// Puts fields on texts and checks that a text shows its field's value, that the field comes back
// from a saved drawing, and that conversion removes it while the shown words stay. Both tests
// build their texts here: the text is appended to model space before the field is attached, and
// closed before its id is returned, so that the helpers below can open it again. The conversion
// test runs over a table of cases and compares each text with its own row.
KoDbObjectId addTextWithField(KoDbDatabase* db, KoDbEntity* text, const wchar_t* evaluator, const wchar_t* value)
{
    KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
    text->setDatabaseDefaults(db);
    KoDbObjectId id;
    EXPECT_EQ(ms->appendKoDbEntity(id, text), Kova::eOk);
    auto* field = new KoDbField(L"%<\\Room>%");
    field->setEvaluatorId(evaluator);
    field->setValue(value);
    KoDbObjectId fieldId;
    EXPECT_EQ(kodbSetField(text, L"TEXT", field, fieldId), Kova::eOk);
    EXPECT_EQ(kodbGetField(text, L"TEXT"), fieldId);
    text->close();
    return id;
}

// The two text classes keep their string behind different accessors, so each cast is tried in
// turn. An entity of another class gives a question mark, which no test expects.
std::wstring shown(KoDbObjectId id)
{
    KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
    if (const auto* t = KoDbText::cast(e.object()))
        return t->textString();
    if (const auto* m = KoDbMText::cast(e.object()))
        return m->contents();
    return L"?";
}

bool hasField(KoDbObjectId id)
{
    KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
    return !kodbGetField(e.object(), L"TEXT").isNull();
}

TEST_F(DbCore, FieldsShowTheirValueAndSurviveTheDrawingFile)
{
    const KoDbObjectId text = addTextWithField(db, new KoDbText(KoGePoint3d(0, 0, 0), L"old"),
                                               L"OxaEval", L"Room 101");
    // The text was made with the string old, so attaching the field must have replaced it with the
    // field's value.
    EXPECT_EQ(shown(text), L"Room 101");
    // The process id in the name keeps test processes that run at once from writing and removing
    // each other's file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kofields-" + std::to_string(::getpid()) + ".dwg");
    ASSERT_EQ(db->saveAs(file.wstring().c_str()), Kova::eOk);
    KoDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(file.wstring().c_str()), Kova::eOk);
    std::filesystem::remove(file);
    KoDbObjectId again;
    ASSERT_EQ(back.getObjectId(again, false, text.handle()), Kova::eOk);
    KoDbObjectPointer<KoDbText> t(again, KoDb::kForRead);
    // The field is reached through the text read back, not by a handle of its own, so the link
    // between the two is checked along with the field's data.
    KoDbObjectPointer<KoDbField> f(kodbGetField(t.object(), L"TEXT"), KoDb::kForRead);
    ASSERT_EQ(f.openStatus(), Kova::eOk);
    EXPECT_EQ(f->evaluatorId(), L"OxaEval");
    EXPECT_EQ(f->value(), L"Room 101");
    EXPECT_EQ(f->fieldCode(), L"%<\\Room>%");
}

TEST_F(DbCore, FieldsOfTheListedEvaluatorsBecomeText)
{
    // One text on a locked layer: converting is no edit of the user's.
    KoDbObjectId locked;
    {
        KoDbObjectPointer<KoDbLayerTable> lt(db->layerTableId(), KoDb::kForWrite);
        auto* rec = new KoDbLayerTableRecord();
        rec->setName(L"Locked");
        ASSERT_EQ(lt->add(locked, rec), Kova::eOk);
        rec->close();
    }
    auto* onLocked = new KoDbText(KoGePoint3d(0, 0, 0), L"");
    onLocked->setLayer(locked);
    struct Case {
        KoDbEntity* entity;
        const wchar_t* evaluator;
        bool converted;
    };
    // The evaluator is written in two ways here and a third way in the list below, so names have
    // to match whatever their case. The last row names one that is not listed and must keep its
    // field.
    const Case cases[] = {
        {new KoDbText(KoGePoint3d(0, 0, 0), L""), L"OxaEval", true},
        {new KoDbMText(), L"oxaeval", true},
        {onLocked, L"OxaEval", true},
        {new KoDbText(KoGePoint3d(0, 0, 0), L""), L"OtherEval", false},
    };
    // ids[i] belongs to cases[i]; the checks at the end rely on this order.
    std::vector<KoDbObjectId> ids;
    for (const Case& c : cases)
        ids.push_back(addTextWithField(db, c.entity, c.evaluator, L"Room 7"));
    {
        KoDbObjectPointer<KoDbLayerTableRecord> l(locked, KoDb::kForWrite);
        l->setIsLocked(true);
    }
    // No evaluator named: nothing changes.
    ASSERT_EQ(kodbConvertFieldsToText(db, KoArray<KoString>()), Kova::eOk);
    for (const KoDbObjectId& id : ids)
        EXPECT_TRUE(hasField(id));

    KoArray<KoString> evaluators;
    // No field uses this name: it must cause no error, and the search has to go on to the next
    // entry.
    evaluators.append(L"Unused");
    evaluators.append(L"OXAEVAL");
    ASSERT_EQ(kodbConvertFieldsToText(db, evaluators, 0), Kova::eOk);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hasField(ids[i]), !cases[i].converted);
        EXPECT_EQ(shown(ids[i]), L"Room 7");
        KoDbObjectPointer<KoDbEntity> e(ids[i], KoDb::kForRead);
        // The extension dictionary must still open for each text, converted or not; only the field
        // dictionary inside it goes with the field.
        KoDbObjectPointer<KoDbDictionary> ext(e->extensionDictionary(), KoDb::kForRead);
        ASSERT_EQ(ext.openStatus(), Kova::eOk);
        EXPECT_EQ(ext->has(kKodbFieldDictionary), !cases[i].converted);
    }
}

} // namespace
