// The module started with a tag definition (a multi-view block whose top view is a box 2 wide
// and 1 high about its insertion point), a line to tag from (0,0) to (10,0), a layer "Tags",
// two property-set definitions (one for lines, one for circles) and the schedule-data editor
// bound to a recorder.
#pragma once

#include "../App/ReactSession.h"

#include "App/OxaHostDialogs.h"
#include "OxaDbMvBlock.h"
#include "OxaDbPropertySet.h"
#include "OxaDbUtils.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbDimStyleTable.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbLeader.h"
#include "db/entities/KoDbLine.h"

#include <vector>

// Builds the drawing that tag tests work on and keeps the ids of its parts in members for the
// derived fixtures to read. SetUp goes from the block to the definition that refers to it, then to
// the line, the layer and the property sets, and closes each object it opened so that tests can
// open them again. The edit dialog is replaced by a static function that appends to a static list,
// so the list outlives a single test and is cleared before the recorder is bound. TearDown unbinds
// the recorder before the base session ends.
class ScheduleTagSession : public ReactSession {
protected:
    void SetUp() override
    {
        ReactSession::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the code below would go on with a session that did not start.
        if (HasFatalFailure())
            return;
        KoDbBlockTableRecord* blk = nullptr;
        ASSERT_EQ(Oxa::defineNewAnonymousBlock(db(), blk, viewBlock), Kova::eOk);
        const KoGePoint3d corners[] = {{-1, -0.5, 0}, {1, -0.5, 0}, {1, 0.5, 0}, {-1, 0.5, 0}};
        for (int i = 0; i < 4; ++i) {
            // The modulo closes the outline: side 3 runs from corner 3 back to corner 0.
            auto* side = new KoDbLine(corners[i], corners[(i + 1) % 4]);
            side->setDatabaseDefaults(db());
            ASSERT_EQ(blk->appendKoDbEntity(side), Kova::eOk);
            // Appending hands the line to the database but leaves it open, so it is closed here
            // and not deleted.
            side->close();
        }
        blk->close();
        auto* d = new OxaDbMvBlockDef();
        ASSERT_EQ(d->setViewBlock(OxaDbDispRepConfig::kTop, viewBlock), Kova::eOk);
        KoDbObjectPointer<KoDbDictionary> dict(OxaDictMvBlockDef::dictionaryId(db(), true), KoDb::kForWrite);
        // The dictionary becomes the owner and fills in the id; the definition itself stays open
        // until the close below.
        ASSERT_EQ(dict->setAt(L"ROOM_TAG", d, def), Kova::eOk);
        d->close();
        dict.close();

        line = appendEntity(db()->modelSpaceId(), withDefaults(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0))));
        KoDbLayerTable* layers = nullptr;
        ASSERT_EQ(db()->getLayerTable(layers, KoDb::kForWrite), Kova::eOk);
        auto* tagsLayer = new KoDbLayerTableRecord();
        tagsLayer->setName(L"Tags");
        ASSERT_EQ(layers->add(tagsLayer), Kova::eOk);
        tagsLayer->close();
        layers->close();

        roomSets = propertySetDef(L"RoomObjects", L"KoDbCurve");
        doorSets = propertySetDef(L"DoorObjects", L"KoDbCircle");
        // Calls recorded by an earlier test in the same process would otherwise be counted in this
        // one.
        dialogCalls().clear();
        ASSERT_TRUE(koapBindHostDialog(KoApHostDialogOxaUiWshtEditScheduleData::instance(), &recordDialog));
    }
    void TearDown() override
    {
        koapBindHostDialog(KoApHostDialogOxaUiWshtEditScheduleData::instance(), nullptr);
        ReactSession::TearDown();
    }

    std::vector<int> numbers() const { return numbersOf(L"OxaCore70"); }
    // This overload hides the two-argument one of the base class, so the call has to name
    // HostSession to reach it.
    std::vector<std::wstring> argsOf(int number) const { return HostSession::argsOf(L"OxaCore70", number); }

    KoDbEntity* withDefaults(KoDbEntity* e)
    {
        e->setDatabaseDefaults(db());
        return e;
    }
    // The checks in this helper are EXPECT ones because a fatal assertion cannot be used in a
    // function that returns a value. On failure the id returned may be null.
    KoDbObjectId propertySetDef(const wchar_t* name, const wchar_t* appliesTo)
    {
        auto* d = new OxaDbPropertySetDef();
        d->addProperty(L"Number", L"101");
        d->setAppliesTo({appliesTo});
        KoDbObjectPointer<KoDbDictionary> dict(OxaDictPropertySetDef::dictionaryId(db(), true), KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_EQ(dict->setAt(name, d, id), Kova::eOk);
        d->close();
        return id;
    }
    KoDbObjectId dimStyle(const wchar_t* name)
    {
        KoDbDimStyleTable* t = nullptr;
        EXPECT_EQ(db()->getDimStyleTable(t, KoDb::kForWrite), Kova::eOk);
        auto* rec = new KoDbDimStyleTableRecord();
        rec->setName(name);
        KoDbObjectId id;
        EXPECT_EQ(t->add(id, rec), Kova::eOk);
        rec->close();
        t->close();
        return id;
    }
    std::vector<KoDbObjectId> tags() const { return entitiesOf(db()->modelSpaceId(), OxaDbMvBlockRef::desc()); }
    std::vector<KoDbObjectId> leaders() const { return entitiesOf(db()->modelSpaceId(), KoDbLeader::desc()); }

    struct DialogCall {
        int editState;
        KoDbObjectIdArray ids;
    };
    // The list is a static local since the recorder is a plain function without a fixture object
    // to store into.
    static std::vector<DialogCall>& dialogCalls()
    {
        static std::vector<DialogCall> calls;
        return calls;
    }

    KoDbObjectId viewBlock, def, line, roomSets, doorSets;

private:
    static Kova::ErrorStatus recordDialog(KoApHostDialogParams* params)
    {
        auto* p = OxaUiWshtEditScheduleDataArrayParams::cast(params);
        if (!p)
            return Kova::eInvalidInput;
        // The state and the ids are copied out, so a test can read them after the dialog call has
        // returned and its parameters are gone.
        dialogCalls().push_back({static_cast<int>(p->editState()), p->ids()});
        return Kova::eOk;
    }
};
