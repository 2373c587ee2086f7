// The per-document and per-drawing data packets and the registry of document-data managers.
#include "../App/AppSession.h"
#include "App/OxaAnchorReactor.h"
#include "App/OxaCoreServices.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "App/OxaEdInputContextReactor.h"
#include "App/OxaGiGeomShareKoGsModelReactor.h"
#include "App/OxaVisualStyleReactor.h"
#include "InplaceEdit/OxaEdInplaceEditSelectionReactor.h"
#include "OxaAppNol.h"
#include "OxaBaseServices.h"
#include "OxaDatabaseData.h"
#include "OxaDatabaseDataMgr.h"
#include "OxaDbVarsDwgSetup.h"
#include "Utils/OxauDocuments.h"
#include "Utils/OxauFiles.h"
#include "Utils/OxaUiDatabaseCache.h"
#include "ap/KoApDocManager.h"
#include "kodb.h"
#include "rx/KoRxDictionary.h"
#include "db/KoDbDatabase.h"
#include "db/entities/KoDbLine.h"
#include "ed/KoEdMenuCmd.h"
#include "ed/select/KoEdInputPointManager.h"
#include "ed/select/KoEdSelection.h"
#include "ed/select/KoEdSelectionSet.h"
#include "gs/KoGsManager.h"
#include "rx/KoRxSystem.h"
#include "win/CWnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// A packet class that makes objects of another kind.
KoRxObject* makeWrongPacket()
{
    // A dictionary is an KoRxObject but no OxaDocumentData, so the manager can detect it only by
    // checking the class of what the factory returned.
    return new KoRxDictionary();
}

// Starts the application for each test, which registers the packet managers and creates the hub.
// The tests then reach the packets either through the hub or by manager name, and both ways lead
// to the same objects.
class DataPacketTest : public AppSession {
protected:
    void SetUp() override
    {
        AppSession::SetUp();
        if (HasFatalFailure())
            return;
        // The hub is asked for only after start() has succeeded, since the service comes into
        // being there.
        ASSERT_EQ(start(), KoRx::kRetOK);
        m_hub = OxaCoreServices::service();
        ASSERT_NE(m_hub, nullptr);
    }
    OxaCoreServices* hub() const { return m_hub; }

private:
    // Null until SetUp has finished; the fixture does not delete it.
    OxaCoreServices* m_hub = nullptr;
};

TEST_F(DataPacketTest, EveryOpenDocumentHasAPacketWithItsObjects)
{
    // The packet must already be complete when it is first asked for: its helper objects exist,
    // while the counters and the monitor are still at their starting values.
    OxaDocumentDataOxaCore* data = hub()->getDocumentData(doc());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->document(), doc());
    ASSERT_NE(data->inputContextReactor(), nullptr);
    EXPECT_EQ(data->inputContextReactor()->document(), doc());
    EXPECT_NE(data->subSelectFilter(), nullptr);
    EXPECT_NE(data->assocDimAddingContext(), nullptr);
    EXPECT_NE(data->dataTagCreate(), nullptr);
    EXPECT_EQ(data->commandLevel(), 0);
    EXPECT_EQ(data->viewSize(), 0.0);
    EXPECT_EQ(data->spatialTreePointMonitor(), nullptr);

    // The registry is published in the host's system registry.
    EXPECT_NE(korxSysRegistry()->at(OxaDocumentDataMgrDictionary::m_dictName), nullptr);
    // Managers are found by the name they were registered under. The application registers just
    // this one, so the list fetched below has a single entry.
    OxaDocumentDataMgr* mgr = OxaDocumentDataMgrDictionary::getMgr(L"OxaCore70");
    ASSERT_NE(mgr, nullptr);
    std::vector<OxaDocumentDataMgr*> mgrs;
    OxaDocumentDataMgrDictionary::getMgrs(mgrs);
    ASSERT_EQ(mgrs.size(), 1u);
    EXPECT_EQ(mgrs[0], mgr);
}

TEST_F(DataPacketTest, DocumentCreatedAndClosedGetsAndLosesItsPacket)
{
    // Creating a document also makes it current, which is how curDoc() gives the new one.
    ASSERT_EQ(kodocManager()->appContextNewDocument(L""), Kova::eOk);
    KoApDocument* second = curDoc();
    OxaDocumentDataOxaCore* data = hub()->getDocumentData(second);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->document(), second);
    OxaEdInputContextReactor* reactor = data->inputContextReactor();
    ASSERT_NE(reactor, nullptr);
    // Closing takes the packet away with the document, so neither data nor reactor may be used
    // from here on.
    ASSERT_EQ(kodocManager()->closeDocument(second), Kova::eOk);
    std::vector<OxaDocumentData*> all;
    OxaDocumentDataMgrDictionary::getMgr(L"OxaCore70")->getAllDocumentData(all);
    ASSERT_EQ(all.size(), 1u);
    // The closed document's pointer is compared as an address and not followed.
    EXPECT_NE(all[0]->document(), second);
}

TEST_F(DataPacketTest, ManagerFollowsDocumentsComingAndGoing)
{
    // Here the manager's notifications are called by hand, on top of those the document events
    // already cause, to show that repeated ones do no harm.
    OxaDocumentDataMgr* mgr = OxaDocumentDataMgrDictionary::getMgr(L"OxaCore70");
    ASSERT_NE(mgr, nullptr);
    KoApDocument* first = doc();
    ASSERT_EQ(kodocManager()->appContextNewDocument(L""), Kova::eOk);
    KoApDocument* second = curDoc();
    mgr->documentCreated(second); // already made through the document reactor: no second packet
    std::vector<OxaDocumentData*> all;
    mgr->getAllDocumentData(all);
    ASSERT_EQ(all.size(), 2u);
    // Packets come back in the order in which their documents were opened.
    EXPECT_EQ(all[0]->document(), first);
    EXPECT_EQ(all[1]->document(), second);

    // The document is in fact still open; the notification alone is enough to drop its packet, and
    // the other document's packet stays.
    mgr->documentToBeDestroyed(second);
    EXPECT_EQ(mgr->getDocumentData(second), nullptr);
    EXPECT_NE(mgr->getDocumentData(first), nullptr);
    mgr->documentToBeDestroyed(second); // no packet: nothing changes
    // The vector still holds two entries at this point, so a size of 1 afterwards also shows that
    // the call replaces its contents and does not append.
    mgr->getAllDocumentData(all);
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(DataPacketTest, RegisteringWhileTwoDocumentsAreOpenMakesBothPackets)
{
    ASSERT_EQ(kodocManager()->appContextNewDocument(L""), Kova::eOk);
    // A manager registered late gets no creation events for documents already open, so
    // registration itself has to make their packets: two documents, two packets.
    EXPECT_EQ(OxaDocumentDataMgrDictionary::registerPacketType(L"OxaTest70", OxaDocumentDataOxaCore::desc()),
              Kova::eOk);
    OxaDocumentDataMgr* mgr = OxaDocumentDataMgrDictionary::getMgr(L"OxaTest70");
    ASSERT_NE(mgr, nullptr);
    std::vector<OxaDocumentData*> all;
    mgr->getAllDocumentData(all);
    EXPECT_EQ(all.size(), 2u);
    // The same name again: refused, the first manager stays.
    EXPECT_EQ(OxaDocumentDataMgrDictionary::registerPacketType(L"OxaTest70", OxaDocumentDataOxaCore::desc()),
              Kova::eInvalidInput);
    EXPECT_EQ(OxaDocumentDataMgrDictionary::getMgr(L"OxaTest70"), mgr);
    // Removing one manager leaves the registry published as long as another is in it.
    EXPECT_EQ(OxaDocumentDataMgrDictionary::unRegisterPacketType(L"OxaTest70"), Kova::eOk);
    EXPECT_EQ(OxaDocumentDataMgrDictionary::getMgr(L"OxaTest70"), nullptr);
    EXPECT_NE(korxSysRegistry()->at(OxaDocumentDataMgrDictionary::m_dictName), nullptr); // OxaCore70 remains
}

TEST_F(DataPacketTest, LastUnregistrationRemovesTheRegistryAndANewOneStartsAfresh)
{
    // A second manager is added before the first is removed, so the registry can be seen to
    // survive the first removal and to vanish with the last.
    KoRxClass* packets = OxaDocumentDataOxaCore::desc();
    ASSERT_EQ(OxaDocumentDataMgrDictionary::registerPacketType(L"OxaTest70", packets), Kova::eOk);
    // This is the application's own manager, and the test does not put it back, so the session has
    // to shut down without it.
    ASSERT_EQ(OxaDocumentDataMgrDictionary::unRegisterPacketType(L"OxaCore70"), Kova::eOk);
    EXPECT_NE(korxSysRegistry()->at(OxaDocumentDataMgrDictionary::m_dictName), nullptr);
    ASSERT_EQ(OxaDocumentDataMgrDictionary::unRegisterPacketType(L"OxaTest70"), Kova::eOk);
    EXPECT_EQ(korxSysRegistry()->at(OxaDocumentDataMgrDictionary::m_dictName), nullptr);
    EXPECT_EQ(OxaDocumentDataMgrDictionary::getMgr(L"OxaTest70"), nullptr);
    // With no registry left, unregistering reports invalid input, and the lookups give null and an
    // empty list.
    EXPECT_EQ(OxaDocumentDataMgrDictionary::unRegisterPacketType(L"OxaTest70"), Kova::eInvalidInput);
    std::vector<OxaDocumentDataMgr*> none;
    OxaDocumentDataMgrDictionary::getMgrs(none);
    EXPECT_TRUE(none.empty());

    // Registering again has to build and publish a fresh registry, and to make the packet for the
    // document that is already open.
    ASSERT_EQ(OxaDocumentDataMgrDictionary::registerPacketType(L"OxaTest70", packets), Kova::eOk);
    EXPECT_NE(korxSysRegistry()->at(OxaDocumentDataMgrDictionary::m_dictName), nullptr);
    EXPECT_NE(OxaDocumentDataMgrDictionary::getMgr(L"OxaTest70")->getDocumentData(doc()), nullptr);
    EXPECT_EQ(OxaDocumentDataMgrDictionary::unRegisterPacketType(L"OxaTest70"), Kova::eOk);
    EXPECT_EQ(korxSysRegistry()->at(OxaDocumentDataMgrDictionary::m_dictName), nullptr);
}

TEST_F(DataPacketTest, PacketClassesThatMakeNoPacket)
{
    // Two ways to get no packet: a factory that makes an object of the wrong class, and a class
    // with no factory at all.
    KoRxClass* wrong = newKoRxClass(L"OxaTestWrongPacket", L"KoRxObject", 0, &makeWrongPacket);
    KoRxClass* none = newKoRxClass(L"OxaTestNoPacket", L"KoRxObject", 0, nullptr);
    ASSERT_NE(wrong, nullptr);
    ASSERT_NE(none, nullptr);
    // Emptying the log first makes sure that the messages found below come from these
    // registrations.
    clearLog();
    // Registration still succeeds when no packet can be made. The failure shows in the log and as
    // a null packet, so callers of getDocumentData have to expect null even from a registered
    // manager.
    ASSERT_EQ(OxaDocumentDataMgrDictionary::registerPacketType(L"OxaWrong70", wrong), Kova::eOk);
    EXPECT_NE(log().find(L"ERROR: OxaDocumentData not of correct type!"), std::wstring::npos);
    ASSERT_EQ(OxaDocumentDataMgrDictionary::registerPacketType(L"OxaNone70", none), Kova::eOk);
    EXPECT_NE(log().find(L"ERROR: Could not create OxaDocumentData packet!"), std::wstring::npos);
    EXPECT_EQ(OxaDocumentDataMgrDictionary::getMgr(L"OxaWrong70")->getDocumentData(doc()), nullptr);
    EXPECT_EQ(OxaDocumentDataMgrDictionary::getMgr(L"OxaNone70")->getDocumentData(doc()), nullptr);
    // Both managers are taken out again so that shutdown does not meet them.
    OxaDocumentDataMgrDictionary::unRegisterPacketType(L"OxaWrong70");
    OxaDocumentDataMgrDictionary::unRegisterPacketType(L"OxaNone70");
}

TEST_F(DataPacketTest, CommandFlagsAndSelections)
{
    OxaDocumentDataOxaCore* data = hub()->getDocumentData(doc());
    ASSERT_NE(data, nullptr);
    // Each setter returns the previous state, which lets a caller restore it later. The first call
    // finds false, the second finds the true just set.
    EXPECT_FALSE(data->setStretchCommandActive(true));
    EXPECT_TRUE(data->setStretchCommandActive(true));
    EXPECT_TRUE(data->stretchCommandActive());
    EXPECT_FALSE(data->setTrimExtendCommandActive(false));
    EXPECT_FALSE(data->setBreakCommandActive(true));
    EXPECT_TRUE(data->setBreakCommandActive(false));

    // A marker value that is no plausible view direction, so that any write to it would be
    // noticed.
    KoGeVector3d dir(7, 7, 7);
    EXPECT_FALSE(data->renderCommandActive(dir));
    EXPECT_EQ(dir, KoGeVector3d(7, 7, 7)); // untouched
    // The flag and the direction are set directly in the packet's fields; the direction is handed
    // out just while the flag is true.
    data->m_renderActive = true;
    data->m_viewDir[0] = 0;
    data->m_viewDir[1] = -1;
    data->m_viewDir[2] = 1;
    EXPECT_TRUE(data->renderCommandActive(dir));
    EXPECT_EQ(dir, KoGeVector3d(0, -1, 1));

    EXPECT_FALSE(data->undoCommandActive());
    data->m_undoActive = true;
    EXPECT_TRUE(data->undoCommandActive());

    // The last completed selection comes from the document's input reactor.
    auto* line = new KoDbLine({0, 0, 0}, {10, 0, 0});
    line->setDatabaseDefaults(db());
    {
        // The block closes the space record at its end, before the selection below has to read it.
        KoDbObjectPointer<KoDbBlockTableRecord> space(db()->currentSpaceId(), KoDb::kForWrite);
        ASSERT_EQ(space->appendKoDbEntity(line), Kova::eOk);
    }
    // The id is taken while the line is still open, because the pointer must not be used after
    // close().
    const KoDbObjectId lineId = line->objectId();
    line->close();
    kods_name ss = {0, 0};
    answer({L"ALL", L""});
    ASSERT_EQ(koedSSGet(nullptr, nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    // Freeing the selection set before asking shows that the packet's ids do not depend on the set
    // still existing.
    koedSSFree(ss);
    KoDbObjectIdArray ids;
    // The array starts with a null id. Ending with exactly one entry, the line, proves that the
    // call replaces what was there.
    ids.append(KoDbObjectId());
    data->getLastSelSet(ids);
    ASSERT_EQ(ids.length(), 1);
    EXPECT_EQ(ids[0], lineId);
    data->pickfirstIds().append(lineId);
    // The cast picks the const overload, which has to give the same array that was just changed
    // through the other one.
    EXPECT_EQ(static_cast<const OxaDocumentDataOxaCore*>(data)->pickfirstIds().length(), 1);
}

TEST_F(DataPacketTest, PacketOwnsItsWindowsAndSelectionFilter)
{
    OxaDocumentDataOxaCore* data = hub()->getDocumentData(doc());
    ASSERT_NE(data, nullptr);
    data->showInPlaceEditModelessDialog(); // no window: nothing happens
    // The packet takes over the window, so the test must not delete it.
    auto* window = new CWnd();
    ASSERT_TRUE(window->CreateEx(WS_VISIBLE));
    // The handle is kept because the window pointer is no longer usable after end().
    const HWND handle = window->GetSafeHwnd();
    data->setInPlaceEditWindow(window);
    data->hideInPlaceEditModelessDialog();
    EXPECT_FALSE(window->IsWindowVisible());
    data->showInPlaceEditModelessDialog();
    EXPECT_TRUE(window->IsWindowVisible());

    // A null document is accepted quietly and makes no filter.
    data->registerInplaceEditSelectionReactor(nullptr);
    EXPECT_EQ(data->inplaceEditSelectionReactor(), nullptr);
    data->registerInplaceEditSelectionReactor(doc());
    ASSERT_NE(data->inplaceEditSelectionReactor(), nullptr);
    EXPECT_EQ(data->inplaceEditSelectionReactor()->document(), doc());
    data->unRegisterInplaceEditSelectionReactor();
    EXPECT_EQ(data->inplaceEditSelectionReactor(), nullptr);

    // The packet goes with its document and releases the window.
    OxaDocumentDataOxaCore::desc(); // the class stays known after the hub ends
    // Ending the application destroys the packets. That the handle no longer maps to a window
    // object shows that the packet released it.
    end();
    EXPECT_EQ(CWnd::FromHandle(handle), nullptr);
}

// A selection filter that outlives its document has nothing left to take itself off, and leaves
// the filters of the documents still open alone.
TEST_F(DataPacketTest, ASelectionFilterOutlivingItsDocumentLeavesTheOpenOnesAlone)
{
    KoApDocument* first = doc();
    OxaDocumentDataOxaCore* data = hub()->getDocumentData(first);
    ASSERT_NE(data, nullptr);
    data->registerInplaceEditSelectionReactor(first);
    // This filter belongs to the first document's packet and must still be installed when the test
    // is over.
    OxaEdInplaceEditSelectionReactor* own = data->inplaceEditSelectionReactor();
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(kodocManager()->appContextNewDocument(L""), Kova::eOk);
    KoApDocument* second = curDoc();
    ASSERT_NE(second, first);
    // Built outside any packet, so the test decides when it is destroyed, here after its document
    // has closed.
    auto orphan = std::make_unique<OxaEdInplaceEditSelectionReactor>(second);
    ASSERT_EQ(kodocManager()->closeDocument(second), Kova::eOk);
    ASSERT_FALSE(kodocManager()->isOpen(second));
    // The destructor runs with a document pointer that no longer leads to an open document, so it
    // must check that before removing itself.
    orphan.reset();
    // Removal succeeds only if the filter is still installed, which proves that the orphan left it
    // alone. It is then added again so that the packet finds it in place when it unregisters it.
    EXPECT_EQ(removeSSgetFilterInputContextReactor(first, own), Kova::eOk);
    EXPECT_EQ(addSSgetFilterInputContextReactor(first, own), Kova::eOk);
    data->unRegisterInplaceEditSelectionReactor();
}

TEST_F(DataPacketTest, LayerKeyMenuIsGreyedOnceWithoutLayerKeyStyles)
{
    // The lambda also fails the test if the menu item does not exist, so a false result can be
    // read as greyed.
    auto enabled = [] {
        kohost::KoMenuItemState state;
        EXPECT_TRUE(kohost::menuItemState(L"ZURE", L"OXAID_OverridesOnOff", state));
        return state.enabled;
    };
    OxaDocumentDataOxaCore* data = hub()->getDocumentData(doc());
    ASSERT_NE(data, nullptr);
    data->updateKovaMenu();
    EXPECT_FALSE(enabled());
    // The menu command enables the item again, so the next update would be seen if it greyed the
    // item a second time.
    ASSERT_EQ(koedMenuCmd(L"ZURE.OXAID_OverridesOnOff="), KoRes::kNorm);
    data->updateKovaMenu(); // once per document
    EXPECT_TRUE(enabled());

    // A drawing of a later file version is left alone.
    ASSERT_EQ(kodocManager()->appContextNewDocument(L""), Kova::eOk);
    OxaDocumentDataOxaCore* later = hub()->getDocumentData(curDoc());
    ASSERT_NE(later, nullptr);
    // Its activation greyed the item once for it; make it enabled again to see it left alone.
    ASSERT_EQ(koedMenuCmd(L"ZURE.OXAID_OverridesOnOff="), KoRes::kNorm);
    // One above the current version has no enumerator of its own, hence the cast.
    curDoc()->database()->setOriginalFileVersion(static_cast<KoDb::KoDbDwgVersion>(KoDb::kDwgVersionCurrent + 1));
    ASSERT_EQ(koedMenuCmd(L"ZURE.OXAID_OverridesOnOff="), KoRes::kNorm);
    later->updateKovaMenu();
    EXPECT_TRUE(enabled());
}

TEST_F(DataPacketTest, DrawingPacketOwnsAndDeletesItsReactors)
{
    // The same test goes from the packet's fresh state through its use to its removal, because
    // what is released at the end is set up on the way.
    OxaDatabaseDataOxaCore* data = hub()->getDatabaseData(db());
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->anchorReactor(), nullptr);
    ASSERT_NE(data->visualStyleReactor(), nullptr);
    ASSERT_NE(data->markerCache(), nullptr);
    // The anchor reactor, the style reactor and the marker cache exist from the start; the model
    // reactor and the layer standards list are made on demand.
    EXPECT_EQ(data->geometryShareModelReactor(), nullptr);
    EXPECT_FALSE(data->hasLayerStdList());

    // A null class is refused, and adding a class twice gives an error of its own, so one removal
    // is enough to clear the entry.
    EXPECT_EQ(data->addDisallowedEntityTypeForVisualStyleReactor(nullptr, false), Kova::eInvalidInput);
    EXPECT_EQ(data->addDisallowedEntityTypeForVisualStyleReactor(KoDbLine::desc(), true), Kova::eOk);
    EXPECT_EQ(data->addDisallowedEntityTypeForVisualStyleReactor(KoDbLine::desc(), true),
              Kova::eDuplicateClassEntry);
    EXPECT_TRUE(data->visualStyleReactor()->isNotRegenEntityType(KoDbLine::desc()));
    EXPECT_EQ(data->removeDisallowedEntityTypeForVisualStyleReactor(nullptr), Kova::eInvalidInput);
    EXPECT_EQ(data->removeDisallowedEntityTypeForVisualStyleReactor(KoDbLine::desc()), Kova::eOk);
    EXPECT_FALSE(data->visualStyleReactor()->isNotRegenEntityType(KoDbLine::desc()));

    data->resetLayerStdList(); // before first use: makes nothing
    EXPECT_FALSE(data->hasLayerStdList());
    // The first request makes the list, and later ones return the same object.
    KoOxaUkLayerStandardsList* list = data->getLayerStdList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(data->getLayerStdList(), list);

    // A model of another drawing is refused; the drawing's own is taken once.
    auto other = std::make_unique<KoDbDatabase>(true, true);
    // The host may have no model for a drawing, so both model checks run only when there is one.
    KoGsModel* foreign = other->gsModel();
    if (foreign) {
        EXPECT_FALSE(data->initGeometryShareGsModelReactor(foreign));
    }
    EXPECT_FALSE(data->initGeometryShareGsModelReactor(nullptr));
    if (KoGsModel* own = db()->gsModel()) {
        EXPECT_TRUE(data->initGeometryShareGsModelReactor(own));
        // The second call is refused even for the same model, so there is at most one reactor per
        // drawing.
        EXPECT_FALSE(data->initGeometryShareGsModelReactor(own));
        EXPECT_EQ(data->geometryShareModelReactor()->model(), own);
    }

    // The marker cache's files go with the packet, and so does the drawing from the hub's list.
    const std::filesystem::path file = tempDir("cache") / "m.cache";
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the cache is told of it.
    std::ofstream(file) << "x";
    data->markerCache()->setCacheFile(L"Model", file.wstring().c_str());
    hub()->addDbScaleListDefaults(db());
    ASSERT_TRUE(hub()->isDbInScaleList(db()));
    OxaDatabaseDataMgr* mgr = OxaDatabaseDataMgrDictionary::getMgr(L"OxaCore70");
    ASSERT_NE(mgr, nullptr);
    // Only the packet is removed and the drawing stays open, so the three effects below come from
    // the packet's destruction. The data pointer is dead from here on.
    mgr->removeDatabaseData(db());
    EXPECT_EQ(hub()->getDatabaseData(db()), nullptr);
    EXPECT_FALSE(hub()->isDbInScaleList(db()));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(DataPacketTest, WorkingCopiesAndPromotionAsTheBaseLibraryRecordsThem)
{
    const std::wstring path = (tempDir("copy") / "a.dwg").wstring();
    ASSERT_EQ(kodocManager()->saveDocument(doc(), path.c_str()), Kova::eOk);
    // A saved drawing with no original file name recorded counts as scratch; recording another
    // source path is enough to change that.
    EXPECT_TRUE(Oxau::isScratch(db()));
    OxaDatabaseDataOxaBase* base = OxaBaseServices::service()->getDatabaseData(db());
    ASSERT_NE(base, nullptr);
    base->setOriginalFileName(L"/projects/source.dwg");
    EXPECT_FALSE(Oxau::isScratch(db())); // a copy made from another drawing

    EXPECT_EQ(base->promotionState(), 0);
    // With false the call succeeds but leaves the state at 0; with true it moves the state to 7.
    EXPECT_EQ(OxaAppNol::drawingPromoterAndIniter(db(), false), Kova::eOk);
    EXPECT_EQ(base->promotionState(), 0);
    EXPECT_EQ(OxaAppNol::drawingPromoterAndIniter(db(), true), Kova::eOk);
    EXPECT_EQ(base->promotionState(), 7);
    EXPECT_EQ(OxaAppNol::drawingPromoterAndIniter(nullptr, true), Kova::eNullObjectPointer);
}

TEST_F(DataPacketTest, DrawingReadForTheCallerIsPromotedOnRequest)
{
    const std::wstring withSetup = (tempDir("promote") / "setup.dwg").wstring();
    const std::wstring plain = (tempDir("promote") / "plain.dwg").wstring();
    // The plain file must be saved first, because the setup record fetched next goes into the same
    // drawing and would be in both files otherwise.
    ASSERT_EQ(kodocManager()->saveDocument(doc(), plain.c_str()), Kova::eOk);
    OxaDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db()), Kova::eOk);
    // The record was opened for write and has to be closed before the drawing is saved.
    setup->close();
    ASSERT_EQ(kodocManager()->saveDocument(doc(), withSetup.c_str()), Kova::eOk);
    // With the document closed, the request below cannot be answered by an open document: it
    // returns null and delivers a separately read drawing through its second argument.
    ASSERT_EQ(kodocManager()->closeDocument(doc()), Kova::eOk);

    struct Case {
        // A reference, so the two path strings above have to outlive the table.
        const std::wstring& file;
        bool promote;
        bool closeInput;
        short state;
    };
    // Promotion needs both the request and a setup record in the file: the record without the
    // request gives 0, and so does the request without the record. Closing the input makes no
    // difference to the state.
    const Case cases[] = {
        {withSetup, true, false, 7}, {withSetup, true, true, 7}, {withSetup, false, false, 0}, {plain, true, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "promote " << c.promote << " close " << c.closeInput);
        KoDbDatabase* read = nullptr;
        EXPECT_EQ(Oxau::getDocumentOrDb(OxaRmCString(c.file.c_str()), read, c.promote, 0x40, c.closeInput), nullptr);
        ASSERT_NE(read, nullptr);
        // A drawing read this way belongs to the caller. Deleting it at the end of each round
        // makes the next case read its file afresh.
        std::unique_ptr<KoDbDatabase> owned(read);
        OxaDatabaseDataOxaBase* base = OxaBaseServices::service()->getDatabaseData(read);
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->promotionState(), c.state);
    }
}

TEST_F(DataPacketTest, VisualStyleRequestsBeforeInit)
{
    // A packet that was never initialised with a drawing has no style reactor, so both requests
    // report that.
    OxaDatabaseDataOxaCore packet;
    EXPECT_EQ(packet.addDisallowedEntityTypeForVisualStyleReactor(KoDbLine::desc(), false), Kova::eNoReactor);
    EXPECT_EQ(packet.removeDisallowedEntityTypeForVisualStyleReactor(KoDbLine::desc()), Kova::eNoReactor);
    // The null class is reported even here, so the argument is checked before the missing reactor.
    EXPECT_EQ(packet.addDisallowedEntityTypeForVisualStyleReactor(nullptr, false), Kova::eInvalidInput);
}

} // namespace
