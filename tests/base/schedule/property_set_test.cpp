// Property-set definitions and the property sets objects carry for them: which definitions
// apply to a class, sets given once with their defaults, and both kept in the drawing file.
#include "om_fixture.h"

#include "OxaDbColumn.h"
#include "OxaDbPropertySet.h"
#include "OxaOverrideScheduleDataLocation.h"
#include "OxaScheduleDataUtils.h"
#include "RefusingReactor.h"
#include "db/KoDbDictionary.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbLine.h"

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

using namespace omtest;

class PropertySetTest : public OmTest {
protected:
    // Makes a definition with the properties Number (default 101) and Finish (empty default),
    // files it in the drawing's dictionary under the given name and returns its id. The refused
    // additions in between show that names are unique without regard to case and may not be empty,
    // so two properties remain.
    KoDbObjectId define(const wchar_t* name, std::vector<std::wstring> appliesTo)
    {
        auto* d = new OxaDbPropertySetDef();
        EXPECT_EQ(d->addProperty(L"Number", L"101"), Kova::eOk);
        EXPECT_EQ(d->addProperty(L"NUMBER", L"x"), Kova::eDuplicateKey);
        EXPECT_EQ(d->addProperty(L"", L"x"), Kova::eInvalidInput);
        d->addProperty(L"Finish", L"");
        d->setAppliesTo(appliesTo);
        KoDbObjectPointer<KoDbDictionary> dict(OxaDictPropertySetDef::dictionaryId(db(), true), KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_EQ(dict->setAt(name, d, id), Kova::eOk);
        // The definition is still open after it joins the dictionary. It must be closed here so
        // that later calls can open it by id.
        d->close();
        return id;
    }
    static KoDbObjectIdArray ids(std::initializer_list<KoDbObjectId> list)
    {
        KoDbObjectIdArray out;
        for (const KoDbObjectId& id : list)
            out.append(id);
        return out;
    }
};

TEST_F(PropertySetTest, DefinitionsApplyToTheirClassesAndTheClassesDerivedFromThem)
{
    KoDbObjectIdArray none;
    EXPECT_EQ(OxaScheduleDataUtils::getAvailablePropertySetDefFor(L"KoDbLine", db(), none), Kova::eOk);
    EXPECT_TRUE(none.isEmpty()) << "a drawing without definitions";
    const KoDbObjectId curves = define(L"Curves", {L"KoDbCurve"});
    const KoDbObjectId circles = define(L"Circles", {L"KoDbCircle"});
    // The class named here is not one the drawing knows. It still matches by its exact name, as
    // the last row below shows.
    const KoDbObjectId named = define(L"Named", {L"SomeOtherModulesClass"});
    struct Case {
        const wchar_t* className;
        KoDbObjectIdArray expected;
    };
    // A line matches through its base class KoDbCurve, a circle through both its own class and
    // that base. Circles is listed before Curves although it was defined later.
    const Case cases[] = {
        {L"KoDbLine", ids({curves})},
        {L"KoDbCircle", ids({circles, curves})}, // in the dictionary's order
        {L"KoDbText", {}},
        {L"SomeOtherModulesClass", ids({named})},
    };
    for (const Case& c : cases) {
        KoDbObjectIdArray found;
        EXPECT_EQ(OxaScheduleDataUtils::getAvailablePropertySetDefFor(c.className, db(), found), Kova::eOk);
        EXPECT_EQ(found, c.expected);
    }
    KoDbObjectIdArray found;
    EXPECT_EQ(OxaScheduleDataUtils::getAvailablePropertySetDefFor(nullptr, db(), found), Kova::eNullObjectPointer);
}

TEST_F(PropertySetTest, AnObjectGetsOneSetPerDefinitionWithItsDefaultsAndKeepsItsValuesInTheFile)
{
    const KoDbObjectId rooms = define(L"Rooms", {L"KoDbLine"});
    const KoDbObjectId line = add(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
    ASSERT_EQ(OxaScheduleDataUtils::addPropertySetsToTarget(ids({rooms}), line), Kova::eOk);
    // The same call is repeated on purpose: it succeeds, and the count below shows that it added
    // nothing.
    ASSERT_EQ(OxaScheduleDataUtils::addPropertySetsToTarget(ids({rooms}), line), Kova::eOk);
    KoDbObjectIdArray sets;
    ASSERT_EQ(OxaScheduleDataUtils::getPropertySets(line, sets), Kova::eOk);
    ASSERT_EQ(sets.length(), 1) << "a definition the object carries already is not given again";
    {
        KoDbObjectPointer<OxaDbPropertySet> set(sets[0], KoDb::kForWrite);
        EXPECT_EQ(set->propertySetDef(), rooms);
        std::wstring value;
        // Property names are looked up without regard to case. The value is the default from the
        // definition, since none has been set yet.
        ASSERT_TRUE(set->getValue(L"number", value));
        EXPECT_EQ(value, L"101");
        EXPECT_EQ(set->setValue(L"Number", L"204"), Kova::eOk);
        EXPECT_EQ(set->setValue(L"Area", L"12"), Kova::eKeyNotFound);
    }
    // A definition that is gone is refused; the others are still given.
    const KoDbObjectId circles = define(L"Circles", {L"KoDbCircle"});
    // The line's own id takes the place of a definition and comes first, so the valid one is
    // reached only if the call goes on after the bad id. Circles applies to KoDbCircle, yet the
    // line receives it: this call does not check the class.
    EXPECT_EQ(OxaScheduleDataUtils::addPropertySetsToTarget(ids({line, circles}), line), Kova::eInvalidInput);
    sets.setLogicalLength(0);
    OxaScheduleDataUtils::getPropertySets(line, sets);
    EXPECT_EQ(sets.length(), 2);

    // The process id in the name keeps test processes running at the same time from writing to the
    // same file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("propsets-" + std::to_string(::getpid()) + ".dwg");
    ASSERT_EQ(db()->saveAs(file.wstring().c_str()), Kova::eOk);
    KoDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(file.wstring().c_str()), Kova::eOk);
    std::filesystem::remove(file);
    KoDbObjectId again;
    // Ids belong to one database, so the line is found again in the new one by its handle, which
    // the file preserves.
    ASSERT_EQ(back.getObjectId(again, false, line.handle()), Kova::eOk);
    KoDbObjectIdArray backSets;
    ASSERT_EQ(OxaScheduleDataUtils::getPropertySets(again, backSets), Kova::eOk);
    ASSERT_EQ(backSets.length(), 2);
    // Both sets have a Number, one still at 101 and one changed to 204. Looking for 204 in either
    // avoids relying on the order in which the sets come back.
    bool foundValue = false;
    for (const KoDbObjectId& s : backSets) {
        KoDbObjectPointer<OxaDbPropertySet> set(s, KoDb::kForRead);
        std::wstring value;
        foundValue = foundValue || (set->getValue(L"Number", value) && value == L"204");
    }
    EXPECT_TRUE(foundValue);
    KoDbObjectIdArray defs;
    // The definition is looked up by class in the database that was read, so its list of classes
    // must have been saved along with its properties.
    ASSERT_EQ(OxaScheduleDataUtils::getAvailablePropertySetDefFor(L"KoDbCircle", &back, defs), Kova::eOk);
    ASSERT_EQ(defs.length(), 1);
    KoDbObjectPointer<OxaDbPropertySetDef> def(defs[0], KoDb::kForRead);
    ASSERT_EQ(def->properties().size(), 2u);
    EXPECT_EQ(def->properties()[0].defaultValue, L"101");
}

// What an object is given, refused by a reactor's throw as it joins the object's dictionaries: the
// throw reaches the caller, what was made is freed (the sanitizers' leak check holds that), the
// object is not left open, and the next call gives it.
TEST_F(PropertySetTest, WhatARefusedAddGivesBackIsFreedAndTheNextCallGivesIt)
{
    RefusingReactor refusing;
    const KoDbObjectId rooms = define(L"Rooms", {L"KoDbLine"});
    // Each line gets its extension dictionary beforehand, so the first dictionary the tested call
    // has to make is the one for the sets, and the refusal falls on that.
    const auto line = [this](double y) {
        const KoDbObjectId id = add(new KoDbLine(KoGePoint3d(0, y, 0), KoGePoint3d(1, y, 0)));
        KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForWrite);
        EXPECT_EQ(ent->createExtensionDictionary(), Kova::eOk);
        return id;
    };
    const KoDbObjectId first = line(0), second = line(1), column = add(new OxaDbColumn());
    // Each case names the class whose adding is refused, the object to be left closed, and the
    // call, which is run once refused and once allowed.
    struct Case {
        const char* what;
        const KoRxClass* made;
        KoDbObjectId target;
        std::function<Kova::ErrorStatus()> call;
    };
    const Case cases[] = {
        {"the sets' dictionary", KoDbDictionary::desc(), first,
         [&] { return OxaScheduleDataUtils::addPropertySetsToTarget(ids({rooms}), first); }},
        {"a set", OxaDbPropertySet::desc(), second,
         [&] { return OxaScheduleDataUtils::addPropertySetsToTarget(ids({rooms}), second); }},
        {"a location override", OxaOverrideScheduleDataLocation::desc(), column,
         [&] {
             // The pointer is local to the call, so the throw closes the column as it unwinds;
             // otherwise the check that opens it for write would fail.
             KoDbObjectPointer<OxaDbEntity> ent(column, KoDb::kForWrite);
             return OxaScheduleDataUtils::setDataLocationOverride(ent, KoGePoint3d(1, 2, 0));
         }},
    };
    // The reactor is a local, so it must be taken off the database before the test ends. The loop
    // uses only EXPECT checks, which do not return early and so cannot skip the removal.
    db()->addReactor(&refusing);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        refusing.refuse(c.made);
        EXPECT_THROW((void)c.call(), std::runtime_error);
        // The refusal is lifted before the second call, which must then succeed on whatever the
        // first one left behind.
        refusing.refuse(nullptr);
        EXPECT_EQ(KoDbObjectPointer<KoDbEntity>(c.target, KoDb::kForWrite).openStatus(), Kova::eOk);
        EXPECT_EQ(c.call(), Kova::eOk);
    }
    db()->removeReactor(&refusing);
    KoDbObjectIdArray sets;
    ASSERT_EQ(OxaScheduleDataUtils::getPropertySets(second, sets), Kova::eOk);
    // One set after a refused and a repeated call: the failed attempt left no second entry.
    EXPECT_EQ(sets.length(), 1);
}

} // namespace
