#include "App/OxaStyleRegister.h"
#include "HostSession.h"
#include "OxaDbDictRecord.h"
#include "OxaDbEntity.h"
#include "OxaDict.h"
#include "OxaObjCategoryRegister.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXrecord.h"
#include "db/entities/KoDbLine.h"

#include <gtest/gtest.h>

namespace {

class StyleRegisterTest : public HostSession {
protected:
    OxaStyleRegister reg;

    bool add(const wchar_t* name, KoRxClass* styleClass = OxaDbDictRecord::desc(),
             KoRxClass* dictClass = OxaDict::desc(), bool skip = false)
    {
        return reg.addStyle(L"Profiles", name, KoDbLine::desc(), styleClass, dictClass, true, skip);
    }
    OxaRmCString nameAt(int i)
    {
        OxaStyleRegisterData* kind = nullptr;
        OxaRmCString name;
        if (reg.getItem(i, kind))
            kind->getDictName(name);
        return name;
    }
    KoDbObjectId addToDb(KoDbObject* obj)
    {
        KoDbObjectId id;
        EXPECT_EQ(db()->addKoDbObject(id, obj), Kova::eOk);
        obj->close();
        return id;
    }
};

TEST_F(StyleRegisterTest, OnlyKindsWithARecordAndADictionaryClassAreValid)
{
    struct Case {
        const wchar_t* name;
        KoRxClass* style;
        KoRxClass* dict;
        bool valid;
    } cases[] = {
        {L"OXA_PROFILE_DEFS", OxaDbDictRecord::desc(), OxaDict::desc(), true},
        {L"", OxaDbDictRecord::desc(), OxaDict::desc(), false},
        {nullptr, OxaDbDictRecord::desc(), OxaDict::desc(), false},
        {L"OXA_PROFILE_DEFS", KoDbXrecord::desc(), OxaDict::desc(), false},
        {L"OXA_PROFILE_DEFS", OxaDbDictRecord::desc(), KoDbDictionary::desc(), false},
        {L"OXA_PROFILE_DEFS", nullptr, OxaDict::desc(), false},
    };
    for (const Case& c : cases) {
        OxaStyleRegisterData kind(c.name, nullptr, c.style, c.dict, true);
        EXPECT_EQ(kind.isValid(), c.valid) << (c.name ? c.name : L"(null)");
        if (!c.valid) {
            OxaRmCString name;
            kind.getDictName(name);
            EXPECT_TRUE(name.IsEmpty());
            EXPECT_EQ(kind.getEntryClass(), nullptr);
            EXPECT_EQ(kind.getDictClass(), nullptr);
        }
    }
}

TEST_F(StyleRegisterTest, AddReplacesByNameIgnoringCaseAndRefusesInvalidKinds)
{
    ASSERT_TRUE(add(L"OXA_MVBLOCK_DEFS"));
    ASSERT_TRUE(add(L"OXA_PROFILE_DEFS"));
    ASSERT_TRUE(reg.addStyle(L"Profiles", L"OXA_PROFILE_DEFS", nullptr, OxaDbDictRecord::desc(), OxaDict::desc(),
                             false));
    ASSERT_EQ(reg.count(), 2);
    EXPECT_EQ(nameAt(1), L"OXA_PROFILE_DEFS");
    OxaStyleRegisterData* later = nullptr;
    ASSERT_TRUE(reg.getItem(1, later));
    EXPECT_FALSE(later->hasStandard()); // the later one stayed

    // An invalid kind under an existing name takes the existing one away.
    EXPECT_FALSE(add(L"OXA_MVBLOCK_DEFS", KoDbXrecord::desc()));
    ASSERT_EQ(reg.count(), 1);
    EXPECT_EQ(nameAt(0), L"OXA_PROFILE_DEFS");

    reg.removeStyle(L"oxa_profile_defs");
    EXPECT_EQ(reg.count(), 0);
    EXPECT_FALSE(reg.addStyle(nullptr, L"Profiles"));
}

TEST_F(StyleRegisterTest, GetItemOutOfRangeGivesNothing)
{
    ASSERT_TRUE(add(L"OXA_PROFILE_DEFS"));
    for (int i : {-1, 1}) {
        OxaStyleRegisterData* kind = reinterpret_cast<OxaStyleRegisterData*>(this);
        EXPECT_FALSE(reg.getItem(i, kind));
        EXPECT_EQ(kind, nullptr);
    }
    OxaRmCString name;
    KoRxClass *obj = nullptr, *style = nullptr, *dict = nullptr;
    bool standard = false;
    ASSERT_TRUE(reg.getItem(0, name, obj, style, dict, standard));
    EXPECT_EQ(name, L"OXA_PROFILE_DEFS");
    EXPECT_EQ(obj, KoDbLine::desc());
    EXPECT_EQ(style, OxaDbDictRecord::desc());
    EXPECT_EQ(dict, OxaDict::desc());
    EXPECT_TRUE(standard);
    EXPECT_FALSE(reg.getItem(1, name, obj, style, dict, standard));
}

TEST_F(StyleRegisterTest, ClassesAreEnteredInTheCategoryRegister)
{
    OxaObjCategoryRegister* cats = OxaObjCategoryRegister::instance();
    ASSERT_TRUE(reg.addStyle(L"Walls", L"OXA_WALL_DEFS", KoDbLine::desc(), OxaDbDictRecord::desc(), OxaDict::desc(),
                             true, false));
    ASSERT_TRUE(reg.addStyle(L"Doors", L"OXA_DOOR_DEFS", KoDbLine::desc(), OxaDbDictRecord::desc(), OxaDict::desc(),
                             true, true));
    EXPECT_EQ(cats->objClasses(L"Walls"), std::vector<KoRxClass*>{KoDbLine::desc()});
    EXPECT_EQ(cats->styleClasses(L"Walls"), std::vector<KoRxClass*>{OxaDict::desc()});
    EXPECT_TRUE(cats->objClasses(L"Doors").empty());
    EXPECT_EQ(cats->styleClasses(L"Doors"), std::vector<KoRxClass*>{OxaDict::desc()});
}

TEST_F(StyleRegisterTest, HidingStyleRecordsFromTheStyleManager)
{
    KoDbObjectId rec = addToDb(new OxaDbDictRecord);
    KoDbObjectId other = addToDb(new KoDbXrecord);

    EXPECT_FALSE(reg.setVisibleInStyleMgr(rec, true)); // nothing hidden yet
    EXPECT_TRUE(reg.setVisibleInStyleMgr(rec, false));
    EXPECT_FALSE(reg.setVisibleInStyleMgr(rec, false));
    EXPECT_FALSE(reg.isVisibleInStyleMgr(rec));
    EXPECT_TRUE(reg.setVisibleInStyleMgr(rec, true));
    EXPECT_TRUE(reg.isVisibleInStyleMgr(rec));

    // Only style records can be hidden.
    EXPECT_FALSE(reg.setVisibleInStyleMgr(other, false));
    EXPECT_FALSE(reg.setVisibleInStyleMgr(KoDbObjectId(), false));
    EXPECT_TRUE(reg.isVisibleInStyleMgr(other));

    // An erased record leaves the list.
    ASSERT_TRUE(reg.setVisibleInStyleMgr(rec, false));
    {
        KoDbObjectPointer<KoDbObject> obj(rec, KoDb::kForWrite);
        ASSERT_EQ(obj.openStatus(), Kova::eOk);
        ASSERT_EQ(obj->erase(), Kova::eOk);
    }
    EXPECT_TRUE(reg.isVisibleInStyleMgr(rec));
    EXPECT_FALSE(reg.setVisibleInStyleMgr(rec, true));
}

TEST_F(StyleRegisterTest, StyleIdComesFromTheEntity)
{
    struct StyledEntity : OxaDbEntity {
        KoDbObjectId style;
        KoDbObjectId styleId() const override { return style; }
    };
    StyledEntity ent;
    ent.style = addToDb(new OxaDbDictRecord);
    OxaStyleRegisterData kind(L"OXA_PROFILE_DEFS", nullptr, OxaDbDictRecord::desc(), OxaDict::desc(), false);
    EXPECT_EQ(kind.getStyleIdFromObject(&ent), ent.style);
    EXPECT_TRUE(kind.getStyleIdFromObject(nullptr).isNull());
    EXPECT_NE(OxaStyleRegister::instance(), nullptr);
}

} // namespace
