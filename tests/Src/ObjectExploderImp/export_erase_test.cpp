// What the add-on leaves in a converted drawing is removed: its dictionaries in the named-object
// dictionary and in extension dictionaries, its extended data and its registered applications,
// while everything that is not the add-on's stays.
#include "ExportSession.h"

#include "OxaDbObject.h"
#include "db/KoDbLayerTable.h"

namespace {

// The tests call single cleaning steps of the exporter on the session's open drawing and look at
// the result there; no drawing is written. Each one builds its own add-on data beside data that
// has to survive.
class ExportEraseTest : public ExportSession {
protected:
    void SetUp() override
    {
        ExportSession::SetUp();
        if (HasFatalFailure())
            return;
        exporter.verbose = false;
    }

    bool has(KoDbObjectId dict, const wchar_t* key)
    {
        KoDbObjectPointer<KoDbDictionary> d(dict, KoDb::kForRead);
        // False both when the key is missing and when the dictionary cannot be opened, for example
        // because it was erased. True therefore proves that the dictionary and its entry both
        // exist.
        return d.openStatus() == Kova::eOk && d->has(key);
    }
    std::vector<std::wstring> apps(KoDbObjectId id)
    {
        // The result of the open is not checked, so the id has to belong to an object that still
        // exists.
        KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForRead);
        return obj->xDataApplications();
    }
    KoDbObjectId line() { return addToModelSpace(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 0))); }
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
    addEntry(nod, L"OXA_STYLES");
    // Holds nothing but an empty add-on dictionary. The inner one has to be removed before the
    // outer one is judged, or the outer would still count as full. The lower-case name shows that
    // the prefix is matched without regard to case.
    const KoDbObjectId nested = addEntry(nod, L"oxab_nested");
    addEntry(nested, L"OXAC_EMPTY");
    const KoDbObjectId full = addEntry(nod, L"OXAS_FULL");
    addEntry(full, L"record", true);
    // Empty as well, so only its name keeps it.
    addEntry(nod, L"Other");
    // Removed together with its entry, unlike OXAS_FULL, which stays because of the entry it
    // holds.
    const KoDbObjectId kooxa = addEntry(nod, L"KOOXA");
    addEntry(kooxa, L"inside", true);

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
    addEntry(extDict(plain), L"OXA_X");
    // The id is kept to show later that the line still has the same extension dictionary and not a
    // new one.
    const KoDbObjectId keep = extDict(mixed);
    addEntry(keep, L"OXA_Y");
    addEntry(keep, L"Mine", true);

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
    // The display configuration and theme names the add-on keeps on viewports and references.
    putXdata(ent, L"OXAGUIBASE");
    const KoDbObjectId layer = db()->layerZero();
    putXdata(layer, L"KoOxaLayerStandard");
    putXdata(layer, L"KEEPME");
    // Data on an object that is no entity keeps its application referenced.
    const KoDbObjectId rec = addEntry(db()->namedObjectsDictionaryId(), L"Mine", true);
    // removeZEBXdata leaves this data in place, so OXA_USED has the add-on's prefix and still must
    // stay registered.
    putXdata(rec, L"OXA_USED");

    // Both steps happen in this call: the data goes from the entity and the layer, and then the
    // registrations that nothing uses any more can go.
    EXPECT_EQ(exporter.removeZEBXdata(db()), Kova::eOk);
    EXPECT_EQ(apps(ent), std::vector<std::wstring>{L"KEEPME"});
    EXPECT_EQ(apps(layer), std::vector<std::wstring>{L"KEEPME"});
    EXPECT_FALSE(regAppExists(L"OXA_DATA"));
    EXPECT_FALSE(regAppExists(L"KoOxaLayerStandard"));
    EXPECT_FALSE(regAppExists(L"OXAGUIBASE"));
    EXPECT_TRUE(regAppExists(L"OXA_USED")) << "still referenced";
    EXPECT_TRUE(regAppExists(L"KEEPME"));
}

// Entities of any block carry the add-on's data away: a named block's, paper space's, and one
// whose data came before it joined its block; blocks between them hold plain entities only.
TEST_F(ExportEraseTest, TheAddOnsDataGoesFromTheEntitiesOfEveryBlock)
{
    const auto lineIn = [&](KoDbObjectId owner, const wchar_t* app = nullptr) {
        auto* l = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 0));
        l->setDatabaseDefaults(db());
        if (app) {
            // An application has to be registered before extended data can be set under its name.
            EXPECT_EQ(kodbRegApp(app), 5100);
            // Group 1001 names the application and 1000 holds a string; the final 0 ends the list.
            // The data is set while the line belongs to no block yet.
            resbuf* rb = koutBuildList(1001, app, 1000, L"early", 0);
            EXPECT_EQ(l->setXData(rb), Kova::eOk);
            // The list from koutBuildList is released by hand.
            koutRelRb(rb);
        }
        KoDbObjectPointer<KoDbBlockTableRecord> b(owner, KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_EQ(b->appendKoDbEntity(id, l), Kova::eOk);
        l->close();
        return id;
    };
    const KoDbObjectId room = addBlock(L"ROOM"), plainBlock = addBlock(L"PLAIN"), late = addBlock(L"LATE");
    // A line without add-on data, so the cleaning meets a block with nothing to remove among those
    // it has to change.
    lineIn(plainBlock);
    const KoDbObjectId inRoom = lineIn(room), inPaper = lineIn(db()->paperSpaceId());
    const KoDbObjectId early = lineIn(late, L"OXA_EARLY");
    for (KoDbObjectId id : {inRoom, inPaper}) {
        putXdata(id, L"OXA_DATA");
        putXdata(id, L"KEEPME");
        // With this each of the two lines carries add-on data in both places, which is why both
        // cleaning steps run below.
        addEntry(extDict(id), L"OXA_X");
    }
    EXPECT_EQ(exporter.eraseExtensionDictionaries(db()), Kova::eOk);
    EXPECT_EQ(exporter.removeZEBXdata(db()), Kova::eOk);
    for (KoDbObjectId id : {inRoom, inPaper}) {
        EXPECT_EQ(apps(id), std::vector<std::wstring>{L"KEEPME"});
        KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
        EXPECT_TRUE(e->extensionDictionary().isNull());
    }
    EXPECT_TRUE(apps(early).empty());
}

// Without proxy conversion only what nothing else uses is erased, pass after pass: a chain of add-on
// objects each used by the one before goes whole, one used by a plain record stays.
TEST_F(ExportEraseTest, WithoutProxyConversionTheAddOnObjectsArePurgedInPasses)
{
    const KoDbObjectId nod = db()->namedObjectsDictionaryId();
    // Puts a new tracker into the named-object dictionary and returns its id. The object is closed
    // before returning, so that it can be opened again by id.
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
    // T1 uses T2 and T2 uses T3. T2 becomes free only once T1 is gone, and T3 only once T2 is, so
    // a single pass would not remove the chain.
    track(first, second);
    track(second, third);
    {
        KoDbObjectPointer<KoDbDictionary> dict(nod, KoDb::kForWrite);
        auto* rec = new KoDbXrecord;
        KoDbObjectId id;
        ASSERT_EQ(dict->setAt(L"Mine", rec, id), Kova::eOk);
        kods_name name = {};
        ASSERT_EQ(kodbGetKodsName(name, used), Kova::eOk);
        // Group 340 is a hard pointer. It makes the plain record a user of the tracker, which must
        // keep that tracker from being erased.
        resbuf* rb = koutBuildList(340, name, 0);
        EXPECT_EQ(rec->setFromRbChain(*rb), Kova::eOk);
        koutRelRb(rb);
        rec->close();
    }

    // The qualified name picks the member of the base class OxaObjectExploderData. With false,
    // add-on objects that are still in use are left alone.
    exporter.OxaObjectExploderData::convertProxies = false;
    EXPECT_EQ(exporter.eraseAllOxaObjects(db()), Kova::eOk);
    for (KoDbObjectId id : {first, second, third})
        EXPECT_TRUE(id.isErased()) << id.handle().ascii();
    EXPECT_FALSE(used.isErased()) << "a plain record still uses it";
}

TEST_F(ExportEraseTest, FieldsOfTheEvaluatorsTheRegistryListsBecomeText)
{
    // Opens the entity anew on each call, so the answer reflects the state after the latest
    // conversion.
    auto hasField = [](KoDbObjectId id) {
        KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
        return !kodbGetField(e.object(), L"TEXT").isNull();
    };
    const KoDbObjectId a = textWithField(L"OxaEvalA", L"by A"), c = textWithField(L"OxaEvalC", L"by C"),
                       foreign = textWithField(L"OtherEval", L"by other");

    // The first run takes place with an empty list, so the texts reach the second run with their
    // fields intact.
    listFieldEvaluators({});
    EXPECT_EQ(exporter.convertOxaFieldsToText(db()), Kova::eOk);
    EXPECT_TRUE(hasField(a) && hasField(c) && hasField(foreign)) << "no evaluator listed: no field is the add-on's";

    // The first value splits into OxaEvalB, OxaEvalA and OxaEvalX, the second into OxaEvalC alone,
    // since the blank before it and the comma after it add no name. OtherEval is in no list, so
    // its field stays.
    listFieldEvaluators({{L"First", L"OxaEvalB,OxaEvalA OxaEvalX"}, {L"Second", L" OxaEvalC ,"}, {L"Empty", L""}});
    EXPECT_EQ(exporter.convertOxaFieldsToText(db()), Kova::eOk);
    EXPECT_FALSE(hasField(a));
    EXPECT_FALSE(hasField(c)) << "tokens split at commas and blanks";
    EXPECT_TRUE(hasField(foreign));
    KoDbObjectPointer<KoDbText> shown(a, KoDb::kForRead);
    EXPECT_EQ(shown->textString(), L"by A") << "the value is kept as text";
}


// Dictionaries that list each other (a sibling module's or a damaged drawing's doing) end the
// cleaning rather than the stack.
TEST_F(ExportEraseTest, DictionariesThatListEachOtherAreCleanedOnce)
{
    const KoDbObjectId nod = db()->namedObjectsDictionaryId();
    const KoDbObjectId outer = addEntry(nod, L"OXA_OUTER");
    const KoDbObjectId inner = addEntry(outer, L"OXA_INNER");
    addEntry(inner, L"OXA_EMPTY");
    {
        // Both pointers end with this scope, so the two dictionaries are closed again before the
        // searches below open them.
        KoDbObjectPointer<KoDbDictionary> in(inner, KoDb::kForWrite);
        KoDbObjectPointer<KoDbDictionary> out(outer, KoDb::kForWrite);
        KoDbObjectId same;
        // The outer dictionary is already in the drawing, so setAt returns its existing id and
        // creates no second one. Now OXA_OUTER lists OXA_INNER, and OXA_INNER lists OXA_OUTER as
        // OXA_BACK.
        ASSERT_EQ(in->setAt(L"OXA_BACK", out.object(), same), Kova::eOk);
        ASSERT_EQ(same, outer);
    }
    {
        KoDbObjectPointer<KoDbDictionary> top(outer, KoDb::kForRead);
        KoDbObjectIdArray found;
        // Following the entries blindly would go round this circle forever; the call has to come
        // back, and with nothing found.
        exporter.searchOneDictionary(top.object(), found);
        EXPECT_TRUE(found.isEmpty()) << "no add-on object in there";
    }
    EXPECT_EQ(exporter.eraseAllEmptyOxaDicts(db()), Kova::eOk);
    // The inner dictionary is still cleaned: OXA_EMPTY goes. OXA_BACK leads to a dictionary that
    // is not empty, so it stays, and through it both dictionaries keep an entry.
    EXPECT_FALSE(has(inner, L"OXA_EMPTY"));
    EXPECT_TRUE(has(inner, L"OXA_BACK"));
    EXPECT_TRUE(has(nod, L"OXA_OUTER")) << "it still holds the inner one";
}

} // namespace
