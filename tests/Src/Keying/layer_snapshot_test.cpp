// Layer snapshots: their names, their stored records in the drawing (read back defensively),
// the exported snapshot functions, the result-buffer list form and the restores.
#include "LayerStandardSession.h"

#include "App/OxaCoreApp.h"
#include "Keying/CLayerInfo.h"
#include "Keying/OxaLayerDictionary.h"
#include "Keying/OxaLayerShadowLayerTable.h"
#include "Keying/SnapShot.h"
#include "KoOxaBinRecord.h"
#include "KoResbuf.h"
#include "KoText.h"
#include "OxaDbUtils.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises snapshots as they live in the drawing: binary records in the layer dictionary, each
// under an internal name, while callers mostly use the sheet name held inside the record. The
// fixture makes layers, saves a snapshot and can read the raw record back, so tests can compare,
// spoil or replace its bytes. A layer called Wall must exist before a snapshot is saved, because
// the helper opens it to build its record. Later tests cover pending dictionary changes, the
// result-buffer list and restores made directly or through a shadow table that reaches the drawing
// when applied.
constexpr const wchar_t* kSection = OxaLayerDictKey::LAYER_SHEET;

// A GUID has 128 bits and each character carries five, so 25 characters take 125 bits and the 26th
// the last three. That is why the GUID of all F ends in 7 and not V. Bits are taken from the left:
// ABC is 1010 1011 1100, whose first five bits make 21, written L, and the next five 15, written
// F.
TEST(SnapshotNamesTest, GuidsAreCompressedToTwentySixCharacters)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"{ABCDEFAB-CDEF-ABCD-EFAB-CDEFABCDEFAB}", L"LF6UVAUDTULSRRTBPNNQNJFFL3"},
        {L"{00000000-0000-0000-0000-000000000000}", L"00000000000000000000000000"},
        {L"{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}", L"VVVVVVVVVVVVVVVVVVVVVVVVV7"},
        {L"{abcdefab-cdef-abcd-efab-cdefabcdefab}", L"LF6UVAUDTULSRRTBPNNQNJFFL3"},
    };
    for (auto [guid, name] : cases) {
        // compressGuid rewrites the string it is given, so each case starts from its own copy.
        OxaRmCString text(guid);
        SnapShot::compressGuid(text);
        EXPECT_STREQ(text, name) << kohost::toUtf8(guid);
    }
    // Input out of range gives zero instead of an error: G is no hexadecimal digit, and 32 is one
    // past the highest value, 31.
    EXPECT_EQ(TCHARtoUINT(L'G'), 0u);
    EXPECT_EQ(TCHARtoUINT(L'F'), 15u);
    EXPECT_EQ(UINTtoTCHAR(31), L'V');
    EXPECT_EQ(UINTtoTCHAR(32), L'0');
}

// Adds helpers that work on the session's drawing through its layer records and the dictionary.
// Records are opened in narrow scopes so that they are closed again before snapshot code needs the
// same layers.
class LayerSnapshotTest : public LayerStandardSession {
protected:
    KoDbObjectId layer(const wchar_t* name)
    {
        KoDbObjectId id;
        EXPECT_EQ(Oxa::addNewLayer(name, db(), id), Kova::eOk);
        KoDbObjectPointer<KoDbLayerTableRecord> rec(id, KoDb::kForWrite);
        rec->setLinetypeObjectId(db()->continuousLinetype());
        return id;
    }
    // A snapshot of the drawing's layers named so, with Wall frozen in it.
    void saveSnapshot(const wchar_t* name, bool ask = false)
    {
        SnapShot s(db());
        s.setName(name);
        KoDbObjectPointer<KoDbLayerTableRecord> wall(Oxa::getLayerId(L"Wall", db()), KoDb::kForRead);
        CLayerStateInfo record(db(), wall.object(), nullptr);
        // The change goes to the snapshot's record alone. The drawing's Wall is open for reading
        // and stays thawed, so a later restore has a visible effect.
        record.setColumnState(LAYERCOL_FROZEN, LAYERSTATE_TRUE);
        s.addLayer(record);
        // Closed by hand, as the end of the scope would come too late: saveInDwg would run with
        // the layer still open.
        wall.close();
        s.saveInDwg(ask);
    }
    std::vector<std::wstring> names()
    {
        KoArray<KoString> out;
        EXPECT_EQ(getLayerSnapshotNames(out), Kova::eOk);
        return {out.begin(), out.end()};
    }
    bool frozen(const wchar_t* name)
    {
        KoDbObjectPointer<KoDbLayerTableRecord> rec(Oxa::getLayerId(name, db()), KoDb::kForRead);
        return rec->isFrozen();
    }
    // Gives the raw bytes under a key, or an empty vector when there is no record, which the
    // damage test takes as proof of removal. getData hands over a buffer that the caller must
    // release with delete[]; it is copied first and does not depend on the record, which is closed
    // before the copy.
    std::vector<std::uint8_t> storedBytes(const wchar_t* key)
    {
        KoOxaBinRecord* record = OxaLayerDictionary(db(), 0).getBinary(kSection, key);
        std::vector<std::uint8_t> out;
        if (!record)
            return out;
        std::uint8_t* bytes = nullptr;
        std::uint32_t length = 0;
        record->getData(bytes, length);
        OxaLayerDictionary::closeRecord(record);
        out.assign(bytes, bytes + length);
        delete[] bytes;
        return out;
    }
    // internalName() belongs to the entry that next() last reached, so restart() and next() must
    // come first. The result identifies a snapshot clearly only while the drawing holds just one.
    OxaRmCString onlyInternalName()
    {
        OxaLayerDwgSnapshots stored(db(), nullptr);
        stored.restart();
        EXPECT_NE(stored.next(), nullptr);
        return stored.internalName();
    }
};

TEST_F(LayerSnapshotTest, SnapshotsAreStoredAndRestoredByTheirSheetNames)
{
    layer(L"Wall");
    EXPECT_TRUE(names().empty());
    saveSnapshot(L"Plan");
    EXPECT_EQ(names(), std::vector<std::wstring>{L"Plan"});
    EXPECT_EQ(onlyInternalName().GetLength(), 26);

    EXPECT_FALSE(frozen(L"Wall"));
    EXPECT_EQ(restoreLayerSnapshot(L"plan"), Kova::eInvalidKey) << "the exact name";
    EXPECT_EQ(restoreLayerSnapshot(L""), Kova::eInvalidKey);
    ASSERT_EQ(restoreLayerSnapshot(L"Plan"), Kova::eOk);
    EXPECT_TRUE(frozen(L"Wall"));

    // Saving takes the drawing's layers as they are now, under the same internal name.
    {
        KoDbObjectPointer<KoDbLayerTableRecord> rec(Oxa::getLayerId(L"Wall", db()), KoDb::kForWrite);
        // Wall is thawed before saving and frozen again afterwards, so the thawed layer at the end
        // can come only from the snapshot saved in between.
        rec->setIsFrozen(false);
    }
    const OxaRmCString internal = onlyInternalName();
    EXPECT_EQ(saveLayerSnapshot(L"Other"), Kova::eInvalidKey) << "no new snapshot is made";
    ASSERT_EQ(saveLayerSnapshot(L"Plan"), Kova::eOk);
    EXPECT_EQ(onlyInternalName(), internal);
    {
        KoDbObjectPointer<KoDbLayerTableRecord> rec(Oxa::getLayerId(L"Wall", db()), KoDb::kForWrite);
        rec->setIsFrozen(true);
    }
    ASSERT_EQ(restoreLayerSnapshot(L"Plan"), Kova::eOk);
    EXPECT_FALSE(frozen(L"Wall"));

    // Deleting needs the exact name, as restoring does, unlike loadFromDwgBySheetName, which
    // ignores case.
    EXPECT_EQ(deleteLayerSnapshot(L"PLAN"), Kova::eInvalidKey);
    ASSERT_EQ(deleteLayerSnapshot(L"Plan"), Kova::eOk);
    EXPECT_TRUE(names().empty());
}

TEST_F(LayerSnapshotTest, SavingOverAStoredNameAsksFirst)
{
    layer(L"Wall");
    saveSnapshot(L"PLAN");
    const OxaRmCString internal = onlyInternalName();
    OxaRmCString question;
    // The question names the stored spelling, PLAN, although the snapshot being saved is called
    // Plan. The two count as the same name.
    question.FormatMessage(GetOxaCoreAppName(), 11549, L"PLAN");

    answer({L"~dialog 7"});
    saveSnapshot(L"Plan", true);
    EXPECT_NE(log().find(question.GetString()), std::wstring::npos);
    EXPECT_EQ(names(), std::vector<std::wstring>{L"PLAN"}) << "declined";

    // Answer 7 left the stored snapshot alone; 6 replaces it. The sheet name takes the new
    // spelling while the internal name stays, so no second record appears.
    answer({L"~dialog 6"});
    saveSnapshot(L"Plan", true);
    EXPECT_EQ(names(), std::vector<std::wstring>{L"Plan"});
    EXPECT_EQ(onlyInternalName(), internal);
}

TEST_F(LayerSnapshotTest, ADamagedStoredRecordIsRefusedAndRemoved)
{
    layer(L"Wall");
    saveSnapshot(L"Plan");
    const OxaRmCString key = onlyInternalName();
    const std::vector<std::uint8_t> good = storedBytes(key);
    ASSERT_GT(good.size(), 40u);

    // The undamaged record has to load first, or the refusals below would prove nothing. An index
    // past the last layer gives null.
    SnapShot intact(db());
    ASSERT_TRUE(intact.loadFromDwgBySheetName(L"plan", nullptr));
    ASSERT_EQ(intact.numLayers(), 1);
    EXPECT_EQ(intact.layer(0)->state().frozen(), LAYERSTATE_TRUE);
    EXPECT_EQ(intact.layer(1), nullptr);

    struct Damage {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Damage> damages;
    // The cut at 6 ends inside the name: four bytes of length and two of the first character.
    for (std::size_t cut : {good.size() - 1, good.size() / 2, std::size_t(6)})
        damages.push_back({"cut", {good.begin(), good.begin() + static_cast<long>(cut)}});
    // A trailing byte is refused too, so the reader has to use up the record exactly.
    std::vector<std::uint8_t> extra = good;
    extra.push_back(0);
    damages.push_back({"a byte too many", extra});
    // The name's length, the count and every byte of the first record's states flipped in turn.
    for (std::size_t at : {std::size_t(0), std::size_t(3)}) {
        std::vector<std::uint8_t> flipped = good;
        flipped[at] ^= 0xFF;
        damages.push_back({"flipped length", flipped});
    }
    const std::size_t count = 4 + 4 * 4; // after the name "Plan"
    for (std::size_t at = count; at < count + 4; ++at) {
        std::vector<std::uint8_t> flipped = good;
        flipped[at] ^= 0x7F;
        damages.push_back({"flipped count", flipped});
    }
    // With a four-byte count, name length and four-byte characters this is 20 + 4 + 4 + 16 = 44.
    // The loop steps by 4 through 24 bytes and so alters one byte in each of six values, at 44, 48
    // and on to 64.
    const std::size_t states = count + 4 + 4 + 4 * 4; // count, the record's name length and "Wall"
    for (std::size_t at = states; at < states + 24; at += 4) {
        std::vector<std::uint8_t> flipped = good;
        flipped[at] ^= 0x40;
        damages.push_back({"flipped state", flipped});
    }
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Written anew in each round, because the load by internal name in the round before has
        // removed the record.
        OxaLayerDictionary(db(), 0).set(kSection, key, d.bytes.data(), static_cast<std::uint32_t>(d.bytes.size()));
        SnapShot s(db());
        s.setName(L"unchanged");
        // Reading is all or nothing: a refusal leaves the name and the layers as they were, even
        // when the damage lies behind a name that could be read.
        EXPECT_FALSE(s.fromBytes(d.bytes.data(), static_cast<std::uint32_t>(d.bytes.size())));
        EXPECT_STREQ(s.name(), L"unchanged");
        EXPECT_FALSE(s.loadFromDwgByInternalName(key, nullptr));
        EXPECT_STREQ(s.name(), L"unchanged");
        EXPECT_EQ(s.numLayers(), 0);
        EXPECT_TRUE(storedBytes(key).empty()) << "the damaged record is removed";
    }
    EXPECT_EQ(restoreLayerSnapshot(L"Plan"), Kova::eInvalidKey);
}

TEST_F(LayerSnapshotTest, ABufferedAccessorShowsTheSnapshotsAsTheyWillBe)
{
    layer(L"Wall");
    saveSnapshot(L"Kept");
    saveSnapshot(L"Gone");
    OxaLayerDictionary buffered(db(), OxaLayerDictionary::kBuffered);
    std::wstring goneKey;
    {
        OxaLayerDwgSnapshots stored(db(), nullptr);
        stored.restart();
        while (const wchar_t* sheet = stored.next())
            if (std::wstring(sheet) == L"Gone")
                goneKey = stored.internalName().GetString();
    }
    // The removal and the addition below wait in the accessor. A listing that is given the
    // accessor sees them, while names() still reads Kept and Gone from the drawing.
    buffered.remove(kSection, goneKey.c_str());
    SnapShot fresh(db());
    fresh.setName(L"New");
    const std::vector<std::uint8_t> bytes = fresh.toBytes();
    // The key need not be a compressed GUID, since the listing takes the sheet name New from the
    // bytes.
    buffered.set(kSection, L"ZZZZ", bytes.data(), static_cast<std::uint32_t>(bytes.size()));

    std::vector<std::wstring> seen;
    OxaLayerDwgSnapshots stored(db(), &buffered);
    stored.restart();
    while (const wchar_t* sheet = stored.next())
        seen.push_back(sheet);
    // The pending entry comes ahead of the stored one, although ZZZZ would sort after the internal
    // names, whose characters end at V.
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"New", L"Kept"}));
    EXPECT_EQ(names().size(), 2u) << "the drawing itself is unchanged";

    SnapShot loaded(db());
    EXPECT_TRUE(loaded.loadFromDwgBySheetName(L"new", &buffered));
    EXPECT_STREQ(loaded.name(), L"New");
}

TEST_F(LayerSnapshotTest, TheListForm)
{
    SnapShot s(db());
    CLayerStateInfo unset(db(), L"Wall", nullptr);
    for (LAYERCOLINDEX c : {LAYERCOL_ON, LAYERCOL_FROZEN, LAYERCOL_LOCKED, LAYERCOL_VPDFLT})
        unset.setColumnState(c, LAYERSTATE_UNSET);
    s.addLayer(unset);
    resbuf* list = s.saveToResbuf();
    ASSERT_NE(list, nullptr);
    std::vector<int> types;
    for (const resbuf* rb = list; rb; rb = rb->rbnext)
        types.push_back(rb->restype);
    // A sublist runs from 5016 to 5017: the name, three numbers starting with flags and colour,
    // then the description, linetype and one more string.
    EXPECT_EQ(types, (std::vector<int>{5016, 5005, 5003, 5003, 5003, 5005, 5005, 5005, 5017}));
    EXPECT_EQ(list->rbnext->rbnext->resval.rint, 15) << "unset states count as set";
    // The list belongs to the caller, who releases it with koutRelRb.
    koutRelRb(list);

    // A name alone; a full sublist for another layer; then the same name again in other case.
    resbuf* in = koutBuildList(5016, 5005, L"Door", 5017, 5016, 5005, L"Gate", 5003, 5, 5003, 3, 5003, 0, 5005,
                               L"Typed", 5005, L"Continuous", 5005, L"", 5017, 5016, 5005, L"WALL", 5003, 0, 5017, 0);
    // Loading merges into the snapshot instead of replacing it. WALL matches the Wall already
    // there and keeps index 0, while Door and Gate are appended. A sublist may stop after the name
    // or after the flags.
    s.loadFromResbuf(in);
    koutRelRb(in);
    ASSERT_EQ(s.numLayers(), 3);
    EXPECT_STREQ(s.layer(0)->name(), L"WALL") << "renamed in place";
    EXPECT_EQ(s.layer(0)->state().on(), LAYERSTATE_FALSE);
    EXPECT_STREQ(s.layer(1)->name(), L"Door");
    const CLayerStateInfo* gate = s.layer(2);
    // Gate's flags 5 are 1 + 4 and mean on and frozen, with locked clear. These are not the bits
    // of the layer-state text, where 5 means frozen and locked.
    EXPECT_EQ(gate->state().on(), LAYERSTATE_TRUE);
    EXPECT_EQ(gate->state().locked(), LAYERSTATE_FALSE);
    EXPECT_EQ(gate->state().frozen(), LAYERSTATE_TRUE);
    EXPECT_EQ(gate->color().colorIndex(), 3);
    EXPECT_TRUE(gate->isUserDescription());
    EXPECT_STREQ(gate->userDescription(), L"Typed");

    // A string outside a sublist is reported, and the layers already held stay.
    resbuf* bad = koutBuildList(5005, L"stray", 0);
    s.loadFromResbuf(bad);
    koutRelRb(bad);
    EXPECT_NE(log().find(L"bad arguments"), std::wstring::npos);
    EXPECT_EQ(s.numLayers(), 3);

    s.removeLayer(L"door");
    EXPECT_EQ(s.numLayers(), 2);
    s.removeLayer(L"Nothing");
    EXPECT_EQ(s.numLayers(), 2);
}

TEST_F(LayerSnapshotTest, RestoresReportMissingReferenceLayersAndFillTheMirror)
{
    layer(L"Wall");
    SnapShot s(db());
    // The names go in unsorted and the message lists them in order, the first four followed by
    // dots for the rest.
    for (const wchar_t* name : {L"X|F", L"X|A", L"X|E", L"X|B", L"X|D", L"X|C"})
        s.addLayer(CLayerStateInfo(db(), name, nullptr));
    s.restoreState();
    std::wstring expected = oxalayer::moduleString(11550).GetString();
    expected += L"\n\tX|A\n\tX|B\n\tX|C\n\tX|D\n\t...";
    EXPECT_NE(log().find(expected), std::wstring::npos);

    SnapShot plan(db());
    CLayerStateInfo wall(db(), L"Wall", nullptr);
    wall.setColumnState(LAYERCOL_LOCKED, LAYERSTATE_TRUE);
    plan.addLayer(wall);
    CLayerStateInfo fresh(db(), L"Fresh", nullptr);
    fresh.setColumnState(LAYERCOL_FROZEN, LAYERSTATE_TRUE);
    plan.addLayer(fresh);
    OxaLayerShadowLayerTable table(db(), &list());
    // The table has to be filled from the drawing first, so that the restore finds Wall in it and
    // adds just Fresh.
    table.loadFromKova();
    plan.restoreLayers(&table, false);
    ASSERT_NE(table.Find(L"Fresh"), nullptr);
    EXPECT_EQ(table.Find(L"Wall")->state().locked(), LAYERSTATE_TRUE);
    EXPECT_TRUE(Oxa::getLayerId(L"Fresh", db()).isNull()) << "not before the table is applied";
    // apply() carries the table's states into the drawing: Fresh is created frozen, and the
    // existing Wall becomes locked.
    table.apply();
    ASSERT_FALSE(Oxa::getLayerId(L"Fresh", db()).isNull());
    KoDbObjectPointer<KoDbLayerTableRecord> made(Oxa::getLayerId(L"Fresh", db()), KoDb::kForRead);
    EXPECT_TRUE(made->isFrozen());
    KoDbObjectPointer<KoDbLayerTableRecord> locked(Oxa::getLayerId(L"Wall", db()), KoDb::kForRead);
    EXPECT_TRUE(locked->isLocked());
}

} // namespace
