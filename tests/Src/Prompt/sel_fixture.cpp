/*
 * Starts the module inside the test process and builds the drawing objects that the prompt tests
 * select. SetUp() brings up the base session first and the module second, and TearDown() takes
 * them down in reverse. The builders append objects to the session's drawing and keep or return
 * their ids; addSampleObjects() and addNestedDoor() clear the log last, so a test starts with no
 * messages of its preparation. moduleMessages() then turns what the module printed into lines that
 * tests can compare.
 */
#include "sel_fixture.h"

#include "App/OxaCoreDll.h"
#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbIdMapping.h"
#include "db/KoDbLayerTable.h"
#include "db/entities/KoDbBlockReference.h"

// The second argument is the parent in the runtime class tree and has to match the C++ base: it is
// what makes the curtain wall count as a kind of wall. The sketch uses the other macro, which
// takes no DXF name.
KORX_DEFINE_CREATABLE(PrTestShape, KoDbEntity, L"PRTESTSHAPE", L"PromptTests")
KORX_DEFINE_CREATABLE(PrTestWall, PrTestShape, L"PRTESTWALL", L"PromptTests")
KORX_DEFINE_CREATABLE(PrTestCurtainWall, PrTestWall, L"PRTESTCURTAINWALL", L"PromptTests")
KORX_DEFINE_CREATABLE(PrTestDoor, PrTestShape, L"PRTESTDOOR", L"PromptTests")
KORX_DEFINE(PrTestSketch, PrTestShape)

void SelPromptSession::SetUp()
{
    ModuleSession::SetUp();
    if (HasFatalFailure())
        return;
    // Started as the host starts a module: the services hub and the document data exist.
    m_started = korxEntryPoint(KoRx::kInitAppMsg, this) == KoRx::kRetOK;
    // The result is stored before it is asserted because TearDown() runs even after a failed
    // SetUp() and must unload only a module that started.
    ASSERT_TRUE(m_started);
    clearLog();
}

void SelPromptSession::TearDown()
{
    if (m_started)
        korxEntryPoint(KoRx::kUnloadAppMsg, this);
    ModuleSession::TearDown();
}

void SelPromptSession::addSampleObjects()
{
    wall = add<PrTestWall>({0, 0, 0}, {10, 0, 0});
    curtain = add<PrTestCurtainWall>({0, 5, 0}, {10, 5, 0});
    door = add<PrTestDoor>({0, 10, 0}, {10, 10, 0});
    shape = add<PrTestShape>({0, 15, 0}, {10, 15, 0});
    // append() makes the layer "Fixed" on the way, so it exists, still unlocked, when the wall
    // goes in; lockLayer() finds it afterwards.
    lockedWall = add<PrTestWall>({0, 20, 0}, {10, 20, 0}, L"Fixed");
    lockLayer(L"Fixed", true);
    clearLog();
}

KoDbObjectId SelPromptSession::append(PrTestShape* s, const wchar_t* layer)
{
    // The drawing's defaults come first, so that an explicit layer has the last word.
    s->setDatabaseDefaults(db());
    if (layer)
        s->setLayer(layerId(layer));
    KoDbObjectPointer<KoDbBlockTableRecord> space(db()->currentSpaceId(), KoDb::kForWrite);
    KoDbObjectId id;
    EXPECT_EQ(space->appendKoDbEntity(id, s), Kova::eOk);
    s->close();
    return id;
}

void SelPromptSession::addNestedDoor()
{
    // Built from the inside out, since a reference needs the id of a block that already exists.
    innerBlock = addBlock(L"Inner");
    auto* d = new PrTestDoor;
    d->from = {0, 0, 0};
    d->to = {10, 0, 0};
    d->setDatabaseDefaults(db());
    nestedDoor = appendEntity(innerBlock, d);
    outerBlock = addBlock(L"Outer");
    innerRef = appendEntity(outerBlock, new KoDbBlockReference({0, 50, 0}, innerBlock));
    outerRef = appendEntity(db()->currentSpaceId(), new KoDbBlockReference({100, 0, 0}, outerBlock));
    clearLog();
}

KoDbObjectId SelPromptSession::checkOutDoor()
{
    auto* block = new KoDbBlockTableRecord;
    block->setName(L"Door set");
    KoDbObjectId blockId;
    {
        KoDbObjectPointer<KoDbBlockTable> table(db()->blockTableId(), KoDb::kForWrite);
        EXPECT_EQ(table->add(blockId, block), Kova::eOk);
    }
    auto* door = new PrTestDoor;
    door->from = {0, 40, 0};
    door->to = {10, 40, 0};
    door->setDatabaseDefaults(db());
    KoDbObjectId doorId;
    EXPECT_EQ(block->appendKoDbEntity(doorId, door), Kova::eOk);
    // Door and block are closed before the check-out, which works on them by id.
    door->close();
    block->close();
    KoDbObjectIdArray objects = {doorId};
    KoDbIdMapping map;
    KoDbObjectId transId;
    EXPECT_EQ(koapLongTransactionManagerPtr()->checkOut(transId, objects, db()->currentSpaceId(), map), Kova::eOk);
    // Goes in with the source id and a null value; compute() looks the source up in the map and
    // fills in the id of the clone.
    KoDbIdPair pair(doorId, KoDbObjectId(), false);
    EXPECT_TRUE(map.compute(pair));
    return pair.value();
}

KoDbObjectId SelPromptSession::layerId(const wchar_t* name, bool locked)
{
    KoDbObjectPointer<KoDbLayerTable> table(db()->layerTableId(), KoDb::kForWrite);
    KoDbObjectId id;
    // Only a missing layer is made. One that exists is reused, so several objects can share it.
    if (table->getAt(name, id) != Kova::eOk) {
        auto* rec = new KoDbLayerTableRecord;
        rec->setName(name);
        EXPECT_EQ(table->add(id, rec), Kova::eOk);
        rec->close();
    }
    if (locked)
        lockLayer(name, true);
    return id;
}

void SelPromptSession::lockLayer(const wchar_t* name, bool locked)
{
    KoDbObjectPointer<KoDbLayerTable> table(db()->layerTableId(), KoDb::kForRead);
    KoDbObjectId id;
    // Leaves the function for an unknown layer, before a record is opened through a null id.
    ASSERT_EQ(table->getAt(name, id), Kova::eOk);
    KoDbObjectPointer<KoDbLayerTableRecord> rec(id, KoDb::kForWrite);
    ASSERT_EQ(rec.openStatus(), Kova::eOk);
    rec->setIsLocked(locked);
}

std::vector<std::wstring> SelPromptSession::moduleMessages() const
{
    std::vector<std::wstring> out;
    for (const kohost::KoLoggedMessage& m : messages()) {
        // Messages of the host and of other modules are skipped. Number 11777 with the one
        // argument "Yes" becomes "11777:Yes"; a second argument would follow after a bar.
        if (m.module != L"OxaCore70")
            continue;
        std::wstring s = std::to_wstring(m.number);
        for (size_t i = 0; i < m.args.size(); ++i)
            s += (i ? L"|" : L":") + m.args[i];
        out.push_back(s);
    }
    return out;
}
