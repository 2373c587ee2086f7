// What the add-on leaves in a converted drawing is removed: its dictionaries in the named-object
// dictionary and in extension dictionaries, its extended data and its registered applications,
// while everything that is not the add-on's stays.
#include "ExportSession.h"

#include "KoResbuf.h"
#include "OxaDbObject.h"
#include "OxaRegistryInfo.h"
#include "db/KoDbField.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbRegAppTable.h"
#include "db/KoDbXrecord.h"
#include "db/entities/KoDbText.h"
#include "win/KoRegistry.h"

namespace {

class ExportEraseTest : public ExportSession {
protected:
    void SetUp() override
    {
        ExportSession::SetUp();
        for (const wchar_t* app : {L"OXA_DATA", L"OXA_USED", L"KoOxaLayerStandard", L"KEEPME"})
            ASSERT_EQ(kodbRegApp(app), 5100);
        exporter.verbose = false;
    }

    // A dictionary entry of the owner: a dictionary, or an xrecord when leaf is set.
    KoDbObjectId add(KoDbObjectId owner, const wchar_t* key, bool leaf = false)
    {
        KoDbObjectPointer<KoDbDictionary> dict(owner, KoDb::kForWrite);
        KoDbObject* obj = leaf ? static_cast<KoDbObject*>(new KoDbXrecord) : new KoDbDictionary;
        KoDbObjectId id;
        EXPECT_EQ(dict->setAt(key, obj, id), Kova::eOk);
        obj->close();
        return id;
    }
    KoDbObjectId extDict(KoDbObjectId ent)
    {
        KoDbObjectPointer<KoDbObject> obj(ent, KoDb::kForWrite);
        obj->createExtensionDictionary();
        return obj->extensionDictionary();
    }
    bool has(KoDbObjectId dict, const wchar_t* key)
    {
        KoDbObjectPointer<KoDbDictionary> d(dict, KoDb::kForRead);
        return d.openStatus() == Kova::eOk && d->has(key);
    }
    void putXdata(KoDbObjectId id, const wchar_t* app)
    {
        KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForWrite);
        resbuf* rb = koutBuildList(1001, app, 1000, L"value", 0);
        EXPECT_EQ(obj->setXData(rb), Kova::eOk);
        koutRelRb(rb);
    }
    std::vector<std::wstring> apps(KoDbObjectId id)
    {
        KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForRead);
        return obj->xDataApplications();
    }
    KoDbObjectId line()
    {
        auto* l = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 0));
        l->setDatabaseDefaults(db());
        KoDbObjectPointer<KoDbBlockTableRecord> space(db()->modelSpaceId(), KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_EQ(space->appendKoDbEntity(id, l), Kova::eOk);
        l->close();
        return id;
    }
    bool regAppExists(const wchar_t* name)
    {
        KoDbObjectPointer<KoDbRegAppTable> t(db()->regAppTableId(), KoDb::kForRead);
        return t->has(name);
    }

    OxaObjectExploderImp exporter;
};

TEST_F(ExportEraseTest, EmptyAddOnDictionariesGoAndOthersStay)
{
    const KoDbObjectId nod = db()->namedObjectsDictionaryId();
    add(nod, L"OXA_STYLES");
    const KoDbObjectId nested = add(nod, L"oxab_nested");
    add(nested, L"OXAC_EMPTY");
    const KoDbObjectId full = add(nod, L"OXAS_FULL");
    add(full, L"record", true);
    add(nod, L"Other");
    const KoDbObjectId kooxa = add(nod, L"KOOXA");
    add(kooxa, L"inside", true);

    EXPECT_EQ(exporter.eraseAllEmptyOxaDicts(db()), Kova::eOk);
    EXPECT_FALSE(has(nod, L"OXA_STYLES"));
    EXPECT_FALSE(has(nod, L"oxab_nested")) << "emptied by its own cleaning, then removed";
    EXPECT_TRUE(has(nod, L"OXAS_FULL")) << "still holds an entry";
    EXPECT_TRUE(has(nod, L"Other")) << "no add-on prefix";
    EXPECT_FALSE(has(nod, L"KOOXA"));
}

TEST_F(ExportEraseTest, ExtensionDictionariesHoldingOnlyAddOnDataAreReleased)
{
    const KoDbObjectId plain = line(), mixed = line();
    add(extDict(plain), L"OXA_X");
    const KoDbObjectId keep = extDict(mixed);
    add(keep, L"OXA_Y");
    add(keep, L"Mine", true);

    EXPECT_EQ(exporter.eraseExtensionDictionaries(db()), Kova::eOk);
    KoDbObjectPointer<KoDbEntity> a(plain, KoDb::kForRead), b(mixed, KoDb::kForRead);
    EXPECT_TRUE(a->extensionDictionary().isNull());
    EXPECT_EQ(b->extensionDictionary(), keep);
    EXPECT_FALSE(has(keep, L"OXA_Y"));
    EXPECT_TRUE(has(keep, L"Mine"));
}

TEST_F(ExportEraseTest, AddOnExtendedDataAndUnusedApplicationsAreRemoved)
{
    const KoDbObjectId ent = line();
    putXdata(ent, L"OXA_DATA");
    putXdata(ent, L"KEEPME");
    const KoDbObjectId layer = db()->layerZero();
    putXdata(layer, L"KoOxaLayerStandard");
    putXdata(layer, L"KEEPME");
    // Data on an object that is no entity keeps its application referenced.
    const KoDbObjectId rec = add(db()->namedObjectsDictionaryId(), L"Mine", true);
    putXdata(rec, L"OXA_USED");

    EXPECT_EQ(exporter.removeZEBXdata(db()), Kova::eOk);
    EXPECT_EQ(apps(ent), std::vector<std::wstring>{L"KEEPME"});
    EXPECT_EQ(apps(layer), std::vector<std::wstring>{L"KEEPME"});
    EXPECT_FALSE(regAppExists(L"OXA_DATA"));
    EXPECT_FALSE(regAppExists(L"KoOxaLayerStandard"));
    EXPECT_TRUE(regAppExists(L"OXA_USED")) << "still referenced";
    EXPECT_TRUE(regAppExists(L"KEEPME"));
}

// Without proxy conversion only what nothing else uses is erased, pass after pass: a chain of add-on
// objects each used by the one before goes whole, one used by a plain record stays.
TEST_F(ExportEraseTest, WithoutProxyConversionTheAddOnObjectsArePurgedInPasses)
{
    const KoDbObjectId nod = db()->namedObjectsDictionaryId();
    auto tracker = [&](const wchar_t* key) {
        KoDbObjectPointer<KoDbDictionary> dict(nod, KoDb::kForWrite);
        auto* t = new OxaDbNotificationTracker;
        KoDbObjectId id;
        EXPECT_EQ(dict->setAt(key, t, id), Kova::eOk);
        t->close();
        return id;
    };
    auto track = [](KoDbObjectId by, KoDbObjectId what) {
        KoDbObjectPointer<OxaDbNotificationTracker> t(by, KoDb::kForWrite);
        EXPECT_EQ(t->track(what), Kova::eOk);
    };
    const KoDbObjectId first = tracker(L"T1"), second = tracker(L"T2"), third = tracker(L"T3"),
                       used = tracker(L"USED");
    track(first, second);
    track(second, third);
    {
        KoDbObjectPointer<KoDbDictionary> dict(nod, KoDb::kForWrite);
        auto* rec = new KoDbXrecord;
        KoDbObjectId id;
        ASSERT_EQ(dict->setAt(L"Mine", rec, id), Kova::eOk);
        kods_name name = {};
        ASSERT_EQ(kodbGetKodsName(name, used), Kova::eOk);
        resbuf* rb = koutBuildList(340, name, 0);
        EXPECT_EQ(rec->setFromRbChain(*rb), Kova::eOk);
        koutRelRb(rb);
        rec->close();
    }

    exporter.OxaObjectExploderData::convertProxies = false;
    EXPECT_EQ(exporter.eraseAllOxaObjects(db()), Kova::eOk);
    for (KoDbObjectId id : {first, second, third})
        EXPECT_TRUE(id.isErased()) << id.handle().ascii();
    EXPECT_FALSE(used.isErased()) << "a plain record still uses it";
}

TEST_F(ExportEraseTest, FieldsOfTheEvaluatorsTheRegistryListsBecomeText)
{
    auto textWithField = [&](const wchar_t* evaluator) {
        auto* text = new KoDbText(KoGePoint3d(0, 0, 0), L"old");
        text->setDatabaseDefaults(db());
        KoDbObjectPointer<KoDbBlockTableRecord> space(db()->modelSpaceId(), KoDb::kForWrite);
        KoDbObjectId id, fieldId;
        EXPECT_EQ(space->appendKoDbEntity(id, text), Kova::eOk);
        auto* field = new KoDbField(L"%<\\Room>%");
        field->setEvaluatorId(evaluator);
        field->setValue((std::wstring(L"by ") + evaluator).c_str());
        EXPECT_EQ(kodbSetField(text, L"TEXT", field, fieldId), Kova::eOk);
        text->close();
        return id;
    };
    auto hasField = [](KoDbObjectId id) {
        KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
        return !kodbGetField(e.object(), L"TEXT").isNull();
    };
    const KoDbObjectId a = textWithField(L"OxaEvalA"), c = textWithField(L"OxaEvalC"),
                       foreign = textWithField(L"OtherEval");

    const OxaRegistryInfo* area = ThisApp->appRegistryInfo();
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(area->root(), (area->key() + L"\\FieldEvaluators").c_str(), 0, nullptr, 0, KEY_WRITE,
                              nullptr, &k, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(exporter.convertOxaFieldsToText(db()), Kova::eOk);
    EXPECT_TRUE(hasField(a) && hasField(c) && hasField(foreign)) << "no evaluator listed: no field is the add-on's";

    for (const auto& [name, value] : {std::pair<std::wstring, std::wstring>{L"First", L"OxaEvalB,OxaEvalA OxaEvalX"},
                                      {L"Second", L" OxaEvalC ,"}, {L"Empty", L""}})
        RegSetValueExW(k, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);

    EXPECT_EQ(exporter.convertOxaFieldsToText(db()), Kova::eOk);
    EXPECT_FALSE(hasField(a));
    EXPECT_FALSE(hasField(c)) << "tokens split at commas and blanks";
    EXPECT_TRUE(hasField(foreign));
    KoDbObjectPointer<KoDbText> shown(a, KoDb::kForRead);
    EXPECT_EQ(shown->textString(), L"by OxaEvalA") << "the value is kept as text";
}

} // namespace
