// Tri-state layer states, the layer records of snapshots and of the shadow layer table, the
// layer extended data that ties a layer to its standard, and the shadow table's mirror of a
// drawing's layers.
#include "LayerStandardSession.h"

#include "App/OxaCoreServices.h"
#include "App/OxaCoreApp.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "Keying/CLayerInfo.h"
#include "Keying/NodeState.h"
#include "Keying/OxaLayerShadowLayerTable.h"
#include "KoResbuf.h"
#include "KoText.h"
#include "OxaDbUtils.h"
#include "db/KoDbBlockTable.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDatabaseReactor.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbViewport.h"
#include "db/KoDbRegAppTable.h"
#include "ed/KoEdSysVars.h"
#include "win/CFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <string>
#include <vector>

namespace {

// Short names for the four states, in the order of their numeric values: 0, 1, 2 and 3. The table
// below and the integers read back from the archive depend on these values.
constexpr LAYERSTATE F = LAYERSTATE_FALSE, T = LAYERSTATE_TRUE, M = LAYERSTATE_MIXED, U = LAYERSTATE_UNSET;

TEST(NodeStateTest, CombiningFoldsMembersIntoAGroupState)
{
    // Row a and column b hold the state of a combined with b. Equal states stay, on with off gives
    // mixed, and mixed absorbs everything. Unset is neutral: combined with another state it gives
    // that state.
    const LAYERSTATE table[4][4] = {{F, M, M, F}, {M, T, M, T}, {M, M, M, M}, {F, T, M, U}};
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(NodeState::combineState(LAYERSTATE(a), LAYERSTATE(b)), table[a][b]) << a << "," << b;
    // Values outside the enumeration are not treated alike on the two sides. An unknown first
    // state gives unset. An unknown second state is returned as it is when the first is unset, is
    // ignored when the first is false, and counts as a difference when the first is true.
    EXPECT_EQ(NodeState::combineState(LAYERSTATE(7), T), U);
    EXPECT_EQ(NodeState::combineState(U, LAYERSTATE(9)), LAYERSTATE(9));
    EXPECT_EQ(NodeState::combineState(F, LAYERSTATE(9)), F);
    EXPECT_EQ(NodeState::combineState(T, LAYERSTATE(9)), M);

    // Three layers on, on, off: 1, then 1, then 2.
    NodeState group;
    std::vector<LAYERSTATE> seen;
    for (LAYERSTATE on : {T, T, F}) {
        NodeState member;
        member.setOn(on);
        group.combineState(member);
        seen.push_back(group.on());
    }
    EXPECT_EQ(seen, (std::vector<LAYERSTATE>{T, T, M}));
    EXPECT_EQ(group.plot(), U) << "unset members leave it unset";
}

TEST(NodeStateTest, ColumnsAndTheArchiveForms)
{
    NodeState s;
    const std::pair<LAYERCOLINDEX, LAYERSTATE> columns[] = {{LAYERCOL_ON, T},     {LAYERCOL_FROZEN, F},
                                                            {LAYERCOL_LOCKED, M}, {LAYERCOL_PLOT, F},
                                                            {LAYERCOL_THISVP, T}, {LAYERCOL_VPDFLT, M}};
    for (auto [column, state] : columns)
        s.setStateForColumn(column, state);
    // The name column carries no state. Setting it is ignored without an error, and reading it
    // gives unset.
    s.setStateForColumn(LAYERCOL_NAME, F);
    EXPECT_EQ(s.stateForColumn(LAYERCOL_NAME), U);
    EXPECT_EQ(s.on(), T);
    EXPECT_EQ(s.frozen(), F);
    EXPECT_EQ(s.locked(), M);
    EXPECT_EQ(s.plot(), F);
    EXPECT_EQ(s.thisVP(), T);
    EXPECT_EQ(s.vpdflt(), M);

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        s.Serialize(ar, 3);
        ar.Close();
    }
    // Six states of four bytes each. The file is read back as plain integers first, so that a
    // change in the order of writing is caught even if reading were changed along with it.
    ASSERT_EQ(file.GetLength(), 24u);
    // Disk order: on, locked, viewport default, frozen, current viewport, plot.
    std::vector<int> disk(6);
    file.SeekToBegin();
    {
        CArchive raw(&file, CArchive::load);
        for (int& v : disk)
            raw >> v;
    }
    EXPECT_EQ(disk, (std::vector<int>{T, M, M, F, T, F}));
    // The older forms hold fewer values: form 1 has the first four, form 2 adds the current
    // viewport and form 3 adds plot. Reading the same bytes as an older form must leave the later
    // states unset. The order on disk cannot be rearranged without breaking this, since each form
    // is a prefix of the next.
    for (int form : {1, 2, 3}) {
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        NodeState back;
        back.Serialize(ar, form);
        EXPECT_EQ(back.vpdflt(), M);
        EXPECT_EQ(back.frozen(), F);
        EXPECT_EQ(back.thisVP(), form >= 2 ? T : U) << form;
        EXPECT_EQ(back.plot(), form >= 3 ? (form == 3 ? F : U) : U) << form;
    }
}

// Works on a drawing whose list holds the "Office" standard. The helpers make real layers and
// write or read their extended data directly, so the checks on the record classes do not rest on
// those classes' own reading and writing.
class LayerRecordsTest : public LayerStandardSession {
protected:
    void SetUp() override
    {
        LayerStandardSession::SetUp();
        if (HasFatalFailure())
            return;
        office();
    }
    KoDbObjectId layer(const wchar_t* name)
    {
        KoDbObjectId id;
        EXPECT_EQ(Oxa::addNewLayer(name, db(), id), Kova::eOk);
        // The linetype is set explicitly, so that a test can expect "Continuous" without relying
        // on what a new layer starts with.
        KoDbObjectPointer<KoDbLayerTableRecord> rec(id, KoDb::kForWrite);
        rec->setLinetypeObjectId(db()->continuousLinetype());
        return id;
    }
    // Writes the texts as the layer's extended data under the standard's application name. By
    // position the first text is the standard and the second, when present, the typed description:
    // {"Office", "Our own words"}.
    void setData(KoDbObjectId id, std::initializer_list<const wchar_t*> texts)
    {
        // The application name must be registered in the drawing before extended data can be
        // stored under it.
        kodbRegApp(LAYERSTD_REGAPP);
        resbuf* head = koutBuildList(1001, LAYERSTD_REGAPP, 0);
        // Each text becomes a string item hung on the end of the list; the end is looked for again
        // on every turn, because the list has just grown.
        for (const wchar_t* t : texts)
            koutLastRb(head)->rbnext = koutBuildList(1000, t, 0);
        KoDbObjectPointer<KoDbLayerTableRecord> rec(id, KoDb::kForWrite);
        ASSERT_EQ(rec->setXData(head), Kova::eOk);
        // The layer keeps its own copy, so the list built here is released by this function.
        koutRelRb(head);
    }
    // A layout with its own viewport (number 1) and a second one, the layers given frozen in
    // the second; the second's id.
    KoDbObjectId twoViewports(std::initializer_list<KoDbObjectId> frozenInSecond)
    {
        // Leaving tile mode makes the layout current, so that its paper space receives the
        // viewports.
        EXPECT_EQ(db()->setTilemode(false), Kova::eOk);
        KoDbObjectPointer<KoDbBlockTableRecord> paper(db()->paperSpaceId(), KoDb::kForWrite);
        KoDbObjectId id;
        for (int i = 0; i < 2; ++i) {
            auto* vp = new KoDbViewport();
            vp->setCenterPoint(KoGePoint3d(100, 100, 0));
            vp->setWidth(100);
            vp->setHeight(80);
            // The id is overwritten on each turn and so ends as that of the second viewport. The
            // first one appended counts as the layout's own, which is why nothing is frozen in it.
            EXPECT_EQ(paper->appendKoDbEntity(id, vp), Kova::eOk);
            KoDbObjectIdArray frozen;
            for (const KoDbObjectId& layerId : frozenInSecond)
                frozen.append(layerId);
            if (i == 1 && !frozen.isEmpty()) {
                EXPECT_EQ(vp->freezeLayersInViewport(frozen), Kova::eOk);
            }
            vp->close();
        }
        return id;
    }
    // Returns the texts stored under the standard's application name, leaving out the leading item
    // with the name itself. A layer without such data gives an empty vector. The strings are
    // copied before the list is released.
    std::vector<std::wstring> data(KoDbObjectId id)
    {
        KoDbObjectPointer<KoDbLayerTableRecord> rec(id, KoDb::kForRead);
        std::vector<std::wstring> out;
        resbuf* d = rec->xData(LAYERSTD_REGAPP);
        for (const resbuf* rb = d ? d->rbnext : nullptr; rb; rb = rb->rbnext)
            out.push_back(rb->resval.rstring);
        koutRelRb(d);
        return out;
    }
};

TEST_F(LayerRecordsTest, DescriptionsFollowTheStandard)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* standard;
        bool withSpecification;
        const wchar_t* description;
    };
    const Case cases[] = {
        {L"A-WALL-FULL-N", L"Office", true, L"Major -WALL in state New"},
        {L"A-WALL-FULL-E", L"Office", true, L"Major -WALL in state Existing"},
        {L"A-WALL", L"Office", true, L"Major -WALL"},
        {L"WALL", L"Office", true, L"WALL"},        // does not fit: the name itself
        {L"A-WALL", L"Elsewhere", true, L"A-WALL"}, // no such standard
        {L"A-WALL-FULL-N", L"Office", false, L"Discipline A, Major -WALL, Minor -FULL, New"},
    };
    for (const Case& c : cases) {
        // This clears the specification in the shared list and nothing puts it back, so the case
        // without one has to stay last. The description is then joined from the fields: those
        // without a tree entry show name and value, such as "Major -WALL", and the status shows
        // its entry "New".
        if (!c.withSpecification)
            list().layerStd(L"Office")->descriptionSpecification().clearAll();
        OxaRmCString d;
        EXPECT_EQ(CLayerStateInfo::getLayerSystemDescription(db(), c.name, c.standard, d, &list()), Kova::eOk);
        EXPECT_STREQ(d, c.description);
    }
}

TEST_F(LayerRecordsTest, AHostLayerIsReadWithItsStandardAndTypedDescription)
{
    OxaLayerShadowLayerTable table(db(), &list());
    const KoDbObjectId tagged = layer(L"A-DOOR");
    const KoDbObjectId typed = layer(L"A-WALL-FULL-N");
    const KoDbObjectId unknown = layer(L"9ZZ");
    const KoDbObjectId guessed = layer(L"A-WALL-PART-E");
    // Four ways for a layer to get its standard. A-DOOR names one that the list lacks, and ends
    // with none although its name is not examined further. A-WALL-FULL-N names Office and has a
    // typed text. A-WALL-PART-E has no data, so Office is found from its name. 9ZZ has no data and
    // fits no standard, so its own name serves as description.
    setData(tagged, {L"Elsewhere"});
    setData(typed, {L"Office", L"Our own words"});
    {
        KoDbObjectPointer<KoDbLayerTableRecord> rec(guessed, KoDb::kForWrite);
        rec->setIsOff(true);
        rec->setIsLocked(true);
        rec->setLineWeight(KoDb::kLnWt050);
    }
    struct Case {
        KoDbObjectId id;
        const wchar_t* standard;
        bool user;
        const wchar_t* description;
    };
    for (const Case& c : {Case{tagged, L"", false, L"A-DOOR"}, Case{typed, L"Office", true, L"Our own words"},
                          Case{guessed, L"Office", false, L"Major -WALL in state Existing"}, Case{unknown, L"", false, L"9ZZ"}}) {
        KoDbObjectPointer<KoDbLayerTableRecord> rec(c.id, KoDb::kForRead);
        CLayerInfo info(db(), rec.object(), &table);
        SCOPED_TRACE(kohost::toUtf8(info.name().GetString()));
        EXPECT_STREQ(info.layerSystem(), c.standard) << "a named standard the list lacks is not guessed";
        EXPECT_EQ(info.isUserDescription(), c.user);
        EXPECT_STREQ(info.userDescription(), c.description);
        EXPECT_EQ(info.drawingName(), info.name());
        EXPECT_FALSE(info.createFlag());
    }
    KoDbObjectPointer<KoDbLayerTableRecord> rec(guessed, KoDb::kForRead);
    CLayerInfo info(db(), rec.object(), &table);
    // The state named "on" is the opposite of the layer's off flag, hence false here. The current
    // drawing is not in a layout, so nothing is frozen in a current viewport.
    EXPECT_EQ(info.state().on(), F);
    EXPECT_EQ(info.state().locked(), T);
    EXPECT_EQ(info.state().thisVP(), F);
    EXPECT_EQ(info.state().plot(), T);
    EXPECT_EQ(info.lineWeight(), KoDb::kLnWt050);
    OxaRmCString linetype;
    info.lineTypeName(linetype);
    EXPECT_STREQ(linetype, L"Continuous");

    // Defaults of a record of no layer.
    CLayerStateInfo blank(db());
    EXPECT_STREQ(blank.name(), oxalayer::moduleString(11868));
    EXPECT_EQ(blank.state().thisVP(), T);
    EXPECT_EQ(blank.lineWeight(), -3);
    EXPECT_STREQ(blank.plotStyleName(), L"Normal");
}

TEST_F(LayerRecordsTest, StandardAndDescriptionAreWrittenToTheLayersData)
{
    OxaLayerShadowLayerTable table(db(), &list());
    const KoDbObjectId id = layer(L"A-WALL-FULL-N");
    {
        KoDbObjectPointer<KoDbLayerTableRecord> rec(id, KoDb::kForRead);
        // The layer pointer is checked before anything else and gives an error code, so a failed
        // open can be passed on without a test by the caller.
        EXPECT_EQ(CLayerStateInfo::setLayerSystem(nullptr, L"Office", nullptr, &list()), Kova::eNullObjectPointer);
        // The layer is open only for read here. The call obtains write access for the change and
        // gives it up again, so the caller can go on with the object in the mode it chose.
        ASSERT_EQ(CLayerStateInfo::setLayerSystem(rec.object(), L"Office", L"Typed", &list()), Kova::eOk);
        EXPECT_TRUE(rec->isReadEnabled() && !rec->isWriteEnabled()) << "back to read";
    }
    EXPECT_EQ(data(id), (std::vector<std::wstring>{L"Office", L"Typed"}));
    {
        // Nothing new to say: the data stays as it is.
        KoDbObjectPointer<KoDbLayerTableRecord> rec(id, KoDb::kForRead);
        // "office" differs from the stored name only in case, and the null description means none
        // is given. This counts as no change, so neither the spelling nor the typed text is
        // replaced.
        ASSERT_EQ(CLayerStateInfo::setLayerSystem(rec.object(), L"office", nullptr, &list()), Kova::eOk);
    }
    EXPECT_EQ(data(id), (std::vector<std::wstring>{L"Office", L"Typed"}));
    {
        KoDbObjectPointer<KoDbLayerTableRecord> rec(id, KoDb::kForRead);
        OxaRmCString typed;
        CLayerStateInfo::getDescOverride(rec.object(), typed);
        EXPECT_STREQ(typed, L"Typed");
        ASSERT_EQ(CLayerStateInfo::removeLayerSystem(rec.object()), Kova::eOk);
    }
    EXPECT_TRUE(data(id).empty());

    // A record's own standard change goes to its layer, and replaces a typed description.
    KoDbObjectPointer<KoDbLayerTableRecord> rec(id, KoDb::kForRead);
    CLayerInfo info(db(), rec.object(), &table);
    // The record writes to its layer by opening it again, which needs this pointer to have let go
    // of it first.
    rec.close();
    info.setUserDescription(L"Mine");
    EXPECT_TRUE(info.isUserDescription());
    info.setUserDescription(L"");
    EXPECT_STREQ(info.userDescription(), L"Mine") << "the table record ignores an empty text";
    // Going through the empty standard makes the next call a real change, since the record found
    // Office from its name when it was built. The change throws away "Mine", derives the
    // description anew and stores the standard alone, without a second text.
    info.setLayerSystem(L"");
    info.setLayerSystem(L"Office");
    EXPECT_STREQ(info.userDescription(), L"Major -WALL in state New");
    EXPECT_EQ(data(id), std::vector<std::wstring>{L"Office"});

    // This record is made from a name and has no layer behind it, so a new name is simply taken
    // and described. The record read from the drawing keeps track of the rename, because the layer
    // still carries the old name.
    CLayerInfo fresh(db(), L"A-WALL-FULL-N", &table);
    fresh.setName(L"A-WALL-FULL-E");
    EXPECT_STREQ(fresh.userDescription(), L"Major -WALL in state Existing") << "derived again from the new name";
    info.setName(L"A-WALL-FULL-E");
    EXPECT_TRUE(info.isRenamed());
}

TEST_F(LayerRecordsTest, RecordsSurviveTheirArchiveForm)
{
    const KoDbObjectId id = layer(L"A-WALL-FULL-N");
    {
        KoDbObjectPointer<KoDbLayerTableRecord> rec(id, KoDb::kForWrite);
        // The values differ from those of a plain new layer, so that a field missed when storing
        // or loading shows up as a default in the comparison.
        KoCmColor c;
        c.setColorIndex(3);
        c.setNames(L"Grass", L"Garden");
        rec->setColor(c);
        rec->setLineWeight(KoDb::kLnWt025);
        rec->setIsFrozen(true);
    }
    KoDbObjectPointer<KoDbLayerTableRecord> rec(id, KoDb::kForRead);
    CLayerStateInfo original(db(), rec.object(), nullptr);
    rec.close();
    original.setUserDescription(L"typed");
    original.setLineTypeFile(L"extra.lin");

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        original.Serialize(ar);
        // Closing the archive flushes its buffer into the memory file; without it the bytes might
        // not all be there when the file is rewound.
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    // Serialize is called directly and not through the archive's object reading, which would have
    // set the schema. The form number must therefore be given by hand before loading.
    ar.SetObjectSchema(CLayerStateInfo::kForm);
    CLayerStateInfo back(db());
    back.Serialize(ar);
    EXPECT_STREQ(back.name(), L"A-WALL-FULL-N");
    EXPECT_EQ(back.color().color(), original.color().color());
    EXPECT_EQ(back.color().colorName(), L"Grass");
    EXPECT_EQ(back.color().bookName(), L"Garden");
    EXPECT_EQ(back.lineWeight(), KoDb::kLnWt025);
    EXPECT_EQ(back.state().frozen(), T);
    // A blank record starts with true here, so false shows that the value was really read from the
    // archive.
    EXPECT_EQ(back.state().thisVP(), F);
    EXPECT_EQ(back.state().plot(), T);
    EXPECT_STREQ(back.lineTypeFile(), L"extra.lin");
    EXPECT_STREQ(back.userDescription(), L"typed");
    EXPECT_TRUE(back.isUserDescription());
    EXPECT_STREQ(back.layerSystem(), original.layerSystem());
}

class ShadowTableTest : public LayerRecordsTest {};

TEST_F(ShadowTableTest, TheMirrorKeepsItsRecordsAcrossReloads)
{
    layer(L"Wall");
    const KoDbObjectId door = layer(L"Door");
    OxaLayerShadowLayerTable table(db(), &list());
    // The first load fills the mirror and the second one below reconciles it. Records are matched
    // by name without regard to case: a layer that still exists has its record updated in place,
    // so pointers held by callers stay good, and a layer that was erased drops out.
    table.loadFromKova();
    CLayerInfo* wall = table.Find(L"WALL");
    ASSERT_NE(wall, nullptr);
    EXPECT_NE(table.Find(L"door"), nullptr);
    EXPECT_NE(table.Find(L"0"), nullptr);
    {
        KoDbObjectPointer<KoDbLayerTableRecord> rec(door, KoDb::kForWrite);
        rec->erase();
    }
    {
        KoDbObjectPointer<KoDbLayerTableRecord> rec(Oxa::getLayerId(L"Wall", db()), KoDb::kForWrite);
        rec->setIsLocked(true);
    }
    table.loadFromKova();
    EXPECT_EQ(table.Find(L"WALL"), wall) << "the same record, refreshed";
    EXPECT_EQ(wall->state().locked(), T);
    EXPECT_EQ(table.Find(L"DOOR"), nullptr);

    std::vector<std::wstring> order;
    OxaLayerShadowLayerTable::XItr it(&table);
    // next() returns null at the end, and the order is fixed: "0" comes before "Wall", with the
    // erased "Door" not visited.
    while (CLayerInfo* r = it.next())
        order.push_back(r->name().GetString());
    EXPECT_EQ(order, (std::vector<std::wstring>{L"0", L"Wall"}));

    // A new layer exists only in the mirror; a taken name is refused.
    CLayerInfo* made = table.addLayer(L"A-WALL-FULL-N");
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->layerSystem(), L"Office");
    EXPECT_EQ(made->state().thisVP(), F);
    EXPECT_TRUE(Oxa::getLayerId(L"A-WALL-FULL-N", db()).isNull());
    EXPECT_EQ(table.addLayer(L"wall"), nullptr);
    EXPECT_NE(log().find(oxalayer::moduleString(11742).GetString()), std::wstring::npos);

    // Taken out, the record is the caller's.
    table.removeLayer(L"Wall");
    EXPECT_EQ(table.Find(L"Wall"), nullptr);
    // Handing the record back gives it to the table again, so it must not be deleted here.
    table.addLayerInfo(wall);
    EXPECT_EQ(table.Find(L"wall"), wall);
}

TEST_F(ShadowTableTest, InALayoutTheLayersFrozenInTheCurrentViewportAreMarked)
{
    const KoDbObjectId wall = layer(L"Wall");
    layer(L"Door");
    twoViewports({wall});
    // The current viewport must be chosen before the load, because the mirror works out the
    // viewport states while loading. Changing it later has no effect on the records until
    // loadFromKova runs again, as the second half does.
    kohost::setSysvarInt(L"CVPORT", 2);
    OxaLayerShadowLayerTable table(db(), &list());
    table.loadFromKova();
    ASSERT_NE(table.Find(L"Wall"), nullptr);
    EXPECT_EQ(table.Find(L"Wall")->state().thisVP(), T);
    EXPECT_EQ(table.Find(L"Door")->state().thisVP(), F);

    kohost::setSysvarInt(L"CVPORT", 1);
    table.loadFromKova();
    EXPECT_EQ(table.Find(L"Wall")->state().thisVP(), F) << "another viewport";
}

} // namespace

namespace {

// Adds the way back: records and the whole mirror are written to the drawing, and the result is
// read from the host's own layers.
class LayerWriteBackTest : public LayerRecordsTest {
protected:
    // The returned pointer closes the layer when it goes out of scope. Used inside a single
    // expression it is closed at the end of that statement, so the next apply finds the layer free
    // to be written.
    KoDbObjectPointer<KoDbLayerTableRecord> open(const wchar_t* name, KoDb::OpenMode mode = KoDb::kForRead)
    {
        return KoDbObjectPointer<KoDbLayerTableRecord>(Oxa::getLayerId(name, db()), mode);
    }
    std::wstring linetypeOf(const wchar_t* name)
    {
        OxaRmCString lt;
        Oxa::symbolIdToName(open(name)->linetypeObjectId(), lt);
        return lt.GetString();
    }
};

TEST_F(LayerWriteBackTest, RecordsAreWrittenIntoHostLayers)
{
    layer(L"Wall");
    CLayerStateInfo unset(db(), L"Wall", nullptr);
    // An unset state is not skipped when it is written: it ends as true. The layer is then on,
    // frozen, locked and plottable, and new viewports freeze it. Applying the same record again
    // finds no difference and returns false.
    for (LAYERCOLINDEX c : {LAYERCOL_ON, LAYERCOL_FROZEN, LAYERCOL_LOCKED, LAYERCOL_PLOT, LAYERCOL_VPDFLT})
        unset.setColumnState(c, U);
    KoDbLayerTable* table = nullptr;
    ASSERT_EQ(db()->getLayerTable(table, KoDb::kForRead), Kova::eOk);
    EXPECT_TRUE(unset.applyToKovaTable(table)) << "a freeze is a change";
    {
        auto rec = open(L"Wall");
        EXPECT_FALSE(rec->isOff());
        EXPECT_TRUE(rec->isFrozen());
        EXPECT_TRUE(rec->isLocked());
        EXPECT_TRUE(rec->VPDFLT());
        EXPECT_TRUE(rec->isPlottable());
    }
    EXPECT_FALSE(unset.applyToKovaTable(table)) << "nothing new";

    // A new record with default states undoes the previous one as well, which is why the layer is
    // thawed at the end of this step though only colour and linetype were set.
    CLayerStateInfo dashed(db(), L"Wall", nullptr);
    KoCmColor red;
    red.setColorIndex(1);
    dashed.setColor(red);
    dashed.setLineTypeName(L"DASHED");
    const std::filesystem::path lin = tempDir("lin") / "mine.lin";
    {
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement, before the record asks for it.
        std::ofstream(lin) << "*DASHED,Dashed __ __ __\nA,.5,-.25\n";
    }
    dashed.setLineTypeFile(lin.wstring().c_str());
    EXPECT_TRUE(dashed.applyToKovaTable(table));
    EXPECT_EQ(linetypeOf(L"Wall"), L"DASHED") << "loaded from the record's file";
    EXPECT_EQ(open(L"Wall")->color().colorIndex(), 1);
    EXPECT_FALSE(open(L"Wall")->isFrozen());

    CLayerStateInfo missing(db(), L"Wall", nullptr);
    // There is no file for this linetype and the drawing does not have it. The layer falls back to
    // Continuous and a message names both linetype and layer. The result is still true, because
    // the layer was changed from DASHED.
    missing.setLineTypeName(L"NOWHERE");
    EXPECT_TRUE(missing.applyToKovaTable(table));
    EXPECT_EQ(linetypeOf(L"Wall"), L"Continuous");
    OxaRmCString shown;
    shown.FormatMessage(GetOxaCoreAppName(), 11744, L"NOWHERE", L"Wall");
    EXPECT_NE(log().find(shown.GetString()), std::wstring::npos);

    // A name that is not in the table is not created here; the call returns false and changes
    // nothing.
    CLayerStateInfo absent(db(), L"Absent", nullptr);
    EXPECT_FALSE(absent.applyToKovaTable(table));
    table->close();
}

TEST_F(LayerWriteBackTest, TheCurrentLayerStaysOnAndThawed)
{
    OxaLayerShadowLayerTable table(db(), &list());
    table.loadFromKova();
    CLayerInfo* zero = table.Find(L"0");
    ASSERT_NE(zero, nullptr);
    ASSERT_TRUE(zero->isCurrent());
    // Two checks with different duties: setProperty quietly refuses to freeze the current layer
    // but does let it be turned off, whereas isOKtoChange prints the refusal or asks the user. A
    // dialog has to call the second one first if the user is to be warned.
    zero->setProperty(LAYERCOL_FROZEN, T);
    EXPECT_EQ(zero->state().frozen(), F) << "refused silently";
    EXPECT_FALSE(zero->isOKtoChange(LAYERCOL_FROZEN, true));
    EXPECT_NE(log().find(oxalayer::moduleString(11737).GetString()), std::wstring::npos);
    zero->setProperty(LAYERCOL_ON, F);
    EXPECT_EQ(zero->state().on(), F) << "turning it off is allowed silently";
    // The scripted answer 2 cancels the question and 1 accepts it. The answer must be queued
    // before the call that asks.
    answer({L"~dialog 2"});
    EXPECT_FALSE(zero->isOKtoChange(LAYERCOL_ON, false)) << "cancelled";
    answer({L"~dialog 1"});
    EXPECT_TRUE(zero->isOKtoChange(LAYERCOL_ON, false));
    // With a layer that is not current the same freeze goes through, so the refusal above depends
    // on being current and not on the column.
    layer(L"Other");
    table.loadFromKova();
    table.Find(L"Other")->setProperty(LAYERCOL_FROZEN, T);
    EXPECT_EQ(table.Find(L"Other")->state().frozen(), T);

    // Layer "0" cannot be renamed, and "<" is not allowed in a layer name. Both are refused by the
    // return value.
    EXPECT_FALSE(zero->setName(L"Zero"));
    EXPECT_FALSE(table.Find(L"Other")->setName(L"Bad<Name"));
}

TEST_F(LayerWriteBackTest, TheMirrorIsAppliedInPasses)
{
    layer(L"Wall");
    layer(L"Door");
    OxaLayerShadowLayerTable table(db(), &list());
    table.loadFromKova();

    EXPECT_TRUE(table.renameLayer(L"Wall", L"WALL")) << "letter case only";
    EXPECT_NE(table.Find(L"wall"), nullptr);
    // The target is taken by another layer, in whatever case it is written, so the rename is
    // refused and reported. A change of case in the layer's own name, as above, is no clash with
    // itself.
    EXPECT_FALSE(table.renameLayer(L"WALL", L"door"));
    EXPECT_NE(log().find(oxalayer::moduleString(11742).GetString()), std::wstring::npos);
    EXPECT_FALSE(table.renameLayer(L"Nothing", L"Else"));

    // Door gives its name up to Wall in the same apply: a second pass finishes it.
    ASSERT_TRUE(table.renameLayer(L"Door", L"Gate"));
    ASSERT_TRUE(table.renameLayer(L"WALL", L"Door"));
    CLayerInfo* made = table.addLayer(L"A-WALL-FULL-N");
    ASSERT_NE(made, nullptr);
    // The lock is set on a layer that does not exist yet, so apply has to create the layer and
    // then write its properties.
    made->setPropertyBool(LAYERCOL_LOCKED, true);
    EXPECT_TRUE(table.apply());
    EXPECT_FALSE(Oxa::getLayerId(L"Gate", db()).isNull());
    EXPECT_FALSE(Oxa::getLayerId(L"Door", db()).isNull());
    EXPECT_TRUE(Oxa::getLayerId(L"Wall", db()).isNull());
    ASSERT_FALSE(Oxa::getLayerId(L"A-WALL-FULL-N", db()).isNull());
    EXPECT_TRUE(open(L"A-WALL-FULL-N")->isLocked());
    EXPECT_FALSE(table.Find(L"Door")->isRenamed());

    // Two names swapped through a third are a cycle: both stay pending.
    ASSERT_TRUE(table.renameLayer(L"Gate", L"Tmp"));
    ASSERT_TRUE(table.renameLayer(L"Door", L"Gate"));
    ASSERT_TRUE(table.renameLayer(L"Tmp", L"Door"));
    // Earlier messages are removed so that the search below can match only what this apply prints.
    clearLog();
    table.apply();
    EXPECT_NE(log().find(oxalayer::moduleString(11735).GetString()), std::wstring::npos);
    EXPECT_TRUE(table.Find(L"Gate")->isRenamed());
    EXPECT_TRUE(table.Find(L"Door")->isRenamed());
}

// A name typed with a delimiter too many is shortened: the layer is renamed to the shortened name,
// not copied under it.
TEST_F(LayerWriteBackTest, ARenameWithASurplusDelimiterRenames)
{
    KoOxaUkLayerStandard& variable = *list().newLayerStd(L"Variable");
    component(variable, 0, L"Head", 0, 3, false, false, L"*", L"A");
    component(variable, 1, L"Tail", L'.', 3, false, false, L"*", L"B");
    descriptive(variable, 0, L"All", {0, 1});
    const KoDbObjectId old = layer(L"AB.CD");
    OxaLayerShadowLayerTable table(db(), &list());
    table.loadFromKova();
    // The shortening depends on the layer's standard, so it is confirmed first that the name was
    // recognised as Variable.
    ASSERT_EQ(std::wstring(table.Find(L"AB.CD")->layerSystem().GetString()), L"Variable");
    // Counts the layers in the drawing, not in the mirror. The table is closed again each time,
    // since an apply has to be able to write to it.
    auto layerCount = [this] {
        KoDbLayerTable* layers = nullptr;
        EXPECT_EQ(db()->getLayerTable(layers, KoDb::kForRead), Kova::eOk);
        int n = 0;
        KoDbLayerTableIterator* it = nullptr;
        if (layers && layers->newIterator(it) == Kova::eOk) {
            for (; !it->done(); it->step())
                ++n;
            delete it;
        }
        if (layers)
            layers->close();
        return n;
    };
    const int before = layerCount();

    // "AB." splits into the head "AB" and a tail that is nothing but its delimiter. The delimiter
    // is surplus and is dropped, so the mirror lists the layer as "AB" and not under the name that
    // was asked for.
    ASSERT_TRUE(table.renameLayer(L"AB.CD", L"AB."));
    CLayerInfo* renamed = table.Find(L"AB");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(table.Find(L"AB.CD"), nullptr);
    EXPECT_TRUE(renamed->isRenamed()) << "the drawing still knows the old name";
    table.apply();
    // The object id is the proof: a copy under the new name would have another id and would also
    // raise the count of layers.
    EXPECT_EQ(Oxa::getLayerId(L"AB", db()), old) << "the same layer, renamed";
    EXPECT_TRUE(Oxa::getLayerId(L"AB.CD", db()).isNull());
    EXPECT_EQ(layerCount(), before);
    EXPECT_FALSE(renamed->isRenamed());
}

// An apply that a drawing reactor's throw cuts short reaches the caller and gives back what it
// took: the layer table closed, the document's lock, the mirror's busy flag.
TEST_F(LayerWriteBackTest, AnApplyCutShortByAThrowGivesBackTheLayerTableAndTheLock)
{
    struct RefusesAppends : KoDbDatabaseReactor {
        void objectAppended(const KoDbDatabase*, const KoDbObject*) override { throw std::runtime_error("refused"); }
    } reactor;
    layer(L"Wall");
    OxaLayerShadowLayerTable table(db(), &list());
    table.loadFromKova();
    // A layer that exists only in the mirror forces apply to append to the drawing, and that is
    // the event on which the reactor throws.
    ASSERT_NE(table.addLayer(L"A-WALL-FULL-N"), nullptr);
    KoApDocument* doc = kodocManager()->curDocument();
    ASSERT_NE(doc, nullptr);
    const int lockMode = doc->myLockMode();

    // Attached only now, since the layer helper above also appends and would have thrown. It is a
    // local object and is detached right after the throw, so the second apply can succeed and the
    // drawing keeps no pointer to it.
    db()->addReactor(&reactor);
    EXPECT_THROW(table.apply(), std::runtime_error);
    db()->removeReactor(&reactor);
    EXPECT_FALSE(table.isBusy());
    EXPECT_EQ(doc->myLockMode(), lockMode);
    // Opening for write works only if nobody still holds the table open, so the status shows that
    // the apply closed it. The temporary pointer closes it again at the end of the statement.
    EXPECT_EQ(KoDbObjectPointer<KoDbLayerTable>(db()->layerTableId(), KoDb::kForWrite).openStatus(), Kova::eOk)
        << "the layer table left open";

    // The new layer was not lost with the failed attempt: it is still pending in the mirror, and a
    // plain repeat of the apply creates it.
    EXPECT_TRUE(table.apply());
    EXPECT_FALSE(Oxa::getLayerId(L"A-WALL-FULL-N", db()).isNull());
}

TEST_F(LayerWriteBackTest, InALayoutTheCurrentViewportFreezesFollowTheRecords)
{
    const KoDbObjectId wall = layer(L"Wall");
    layer(L"Door");
    const KoDbObjectId second = twoViewports({});
    kohost::setSysvarInt(L"CVPORT", 2);
    OxaLayerShadowLayerTable table(db(), &list());
    table.loadFromKova();
    // Of the two states only true freezes the layer in the current viewport; mixed is written as
    // not frozen. The viewport starts with nothing frozen, so the freeze of Wall must come from
    // this apply.
    table.Find(L"Wall")->setThisVP(T);
    table.Find(L"Door")->setThisVP(M);
    table.apply();
    // Opened after the apply, which needs the viewport for itself while it writes the freezes.
    KoDbObjectPointer<KoDbViewport> vp(second, KoDb::kForRead);
    EXPECT_TRUE(vp->isLayerFrozenInViewport(wall));
    EXPECT_FALSE(vp->isLayerFrozenInViewport(Oxa::getLayerId(L"Door", db()))) << "mixed thaws";
}

} // namespace
