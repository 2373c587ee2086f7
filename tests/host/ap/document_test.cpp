#include "HostSession.h"

#include "ap/KoApDocManager.h"
#include "ed/KoEdIo.h"
#include "KoText.h"
#include "ed/KoEdInput.h"
#include "ed/KoEditor.h"
#include "ed/KoEdSysVars.h"

#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXref.h"
#include "db/KoDbXrefGraph.h"
#include "db/entities/KoDbLine.h"

#include <fstream>
#include <stdexcept>

namespace {

using Documents = HostSession;

struct Trace : KoApDocManagerReactor {
    std::vector<std::wstring> seen;
    bool vetoWrite = false;
    void documentCreated(KoApDocument*) override { seen.push_back(L"created"); }
    void documentToBeDestroyed(KoApDocument*) override { seen.push_back(L"to be destroyed"); }
    void documentBecameCurrent(KoApDocument*) override { seen.push_back(L"current"); }
    void documentToBeActivated(KoApDocument*) override { seen.push_back(L"to be activated"); }
    void documentToBeDeactivated(KoApDocument*) override { seen.push_back(L"to be deactivated"); }
    void documentActivated(KoApDocument*) override { seen.push_back(L"activated"); }
    void documentLockModeWillChange(KoApDocument*, KoAp::DocLockMode from, KoAp::DocLockMode to, KoAp::DocLockMode,
                                    const wchar_t*) override
    {
        seen.push_back(L"lock will " + std::to_wstring(from) + L">" + std::to_wstring(to));
        if (vetoWrite && to == KoAp::kWrite)
            veto();
    }
    void documentLockModeChangeVetoed(KoApDocument*, const wchar_t* cmd) override
    {
        seen.push_back(L"vetoed " + std::wstring(cmd ? cmd : L""));
    }
    void documentLockModeChanged(KoApDocument*, KoAp::DocLockMode from, KoAp::DocLockMode to, KoAp::DocLockMode,
                                 const wchar_t*) override
    {
        seen.push_back(L"lock " + std::to_wstring(from) + L">" + std::to_wstring(to));
    }
};

TEST_F(Documents, LocksNestAndReactorsMayVetoTakingOne)
{
    KoApDocManager* dm = kodocManager();
    Trace t;
    dm->addReactor(&t);
    EXPECT_EQ(doc()->lockMode(true), KoAp::kNotLocked);
    ASSERT_EQ(dm->lockDocument(doc(), KoAp::kRead), Kova::eOk);
    ASSERT_EQ(dm->lockDocument(doc(), KoAp::kWrite, L"EDIT"), Kova::eOk);
    EXPECT_EQ(doc()->lockMode(true), KoAp::kWrite);
    ASSERT_EQ(dm->unlockDocument(doc()), Kova::eOk);
    EXPECT_EQ(doc()->lockMode(true), KoAp::kRead);
    ASSERT_EQ(dm->unlockDocument(doc()), Kova::eOk);
    EXPECT_NE(dm->unlockDocument(doc()), Kova::eOk);

    t.vetoWrite = true;
    EXPECT_EQ(dm->lockDocument(doc(), KoAp::kWrite, L"EDIT"), Kova::eLockViolation);
    EXPECT_EQ(doc()->lockMode(true), KoAp::kNotLocked);
    EXPECT_EQ(t.seen, (std::vector<std::wstring>{L"lock will 2>16", L"lock 2>16", L"lock will 16>4", L"lock 16>4",
                                                 L"lock will 4>16", L"lock 4>16", L"lock will 16>2", L"lock 16>2",
                                                 L"lock will 2>4", L"vetoed EDIT"}));
    // A refused lock also refuses making the document current with it.
    EXPECT_EQ(dm->setCurDocument(doc(), KoAp::kWrite), Kova::eLockViolation);
    dm->removeReactor(&t);
}

TEST_F(Documents, CurrentActiveAndActivationSwitch)
{
    KoApDocManager* dm = kodocManager();
    KoApDocument* first = doc();
    Trace t;
    dm->addReactor(&t);
    ASSERT_EQ(dm->appContextNewDocument(nullptr), Kova::eOk);
    KoApDocument* second = curDoc();
    EXPECT_NE(second, first);
    EXPECT_EQ(dm->mdiActiveDocument(), second);
    EXPECT_EQ(dm->documentCount(), 2);
    EXPECT_EQ(t.seen, (std::vector<std::wstring>{L"created", L"to be deactivated", L"to be activated", L"current",
                                                 L"activated"}));

    // Current without activation: the active document stays.
    t.seen.clear();
    ASSERT_EQ(dm->setCurDocument(first, KoAp::kNone, false), Kova::eOk);
    EXPECT_EQ(curDoc(), first);
    EXPECT_EQ(dm->mdiActiveDocument(), second);
    EXPECT_EQ(t.seen, (std::vector<std::wstring>{L"current"}));

    ASSERT_EQ(dm->disableDocumentActivation(), Kova::eOk);
    EXPECT_FALSE(dm->isDocumentActivationEnabled());
    EXPECT_NE(dm->setCurDocument(first, KoAp::kNone, true), Kova::eOk);
    EXPECT_EQ(dm->setCurDocument(second, KoAp::kNone, false), Kova::eOk); // switching the current one still works
    ASSERT_EQ(dm->enableDocumentActivation(), Kova::eOk);
    EXPECT_EQ(dm->setCurDocument(first, KoAp::kNone, true), Kova::eOk);
    EXPECT_EQ(dm->mdiActiveDocument(), first);
    EXPECT_NE(dm->setCurDocument(nullptr), Kova::eOk);

    std::unique_ptr<KoApDocumentIterator> it(dm->newKoApDocumentIterator());
    int n = 0;
    for (; !it->done(); it->step())
        ++n;
    EXPECT_EQ(n, 2);

    t.seen.clear();
    ASSERT_EQ(dm->closeDocument(first), Kova::eOk);
    EXPECT_EQ(dm->documentCount(), 1);
    EXPECT_EQ(curDoc(), second);
    EXPECT_EQ(t.seen.front(), L"to be destroyed");
    dm->removeReactor(&t);
}

TEST_F(Documents, EachDocumentReadsItsOwnInput)
{
    KoApDocManager* dm = kodocManager();
    KoApDocument* first = doc();
    first->setInputSource(std::make_unique<kohost::KoEdQueueInput>(std::vector<std::wstring>{L"1"}));
    ASSERT_EQ(dm->appContextNewDocument(nullptr), Kova::eOk);
    answer({L"2"}); // the host's source serves the second document
    int v = 0;
    EXPECT_EQ(koedGetInt(L"N: ", &v), 5100);
    EXPECT_EQ(v, 2);
    ASSERT_EQ(dm->setCurDocument(first), Kova::eOk);
    EXPECT_EQ(koedGetInt(L"N: ", &v), 5100);
    EXPECT_EQ(v, 1);
    // Text sent to a document comes before its source.
    first->setInputSource(std::make_unique<kohost::KoEdQueueInput>(std::vector<std::wstring>{L"3"}));
    ASSERT_EQ(dm->sendStringToExecute(first, L"4\n"), Kova::eOk);
    EXPECT_EQ(dm->inputPending(first), 1);
}

} // namespace

namespace {

struct DrawingEvents : KoEditorReactor {
    std::vector<std::wstring> seen;
    bool vetoSave = false;
    void beginDwgOpen(const wchar_t*) override { seen.push_back(L"begin open"); }
    void endDwgOpen(const wchar_t*, KoDbDatabase* db) override { seen.push_back(db ? L"end open" : L"open failed"); }
    void beginSave(KoDbDatabase*, const wchar_t*) override
    {
        seen.push_back(L"begin save");
        if (vetoSave)
            veto();
    }
    void saveComplete(KoDbDatabase*, const wchar_t*) override { seen.push_back(L"save complete"); }
    void abortSave(KoDbDatabase*) override { seen.push_back(L"save aborted"); }
};

TEST_F(Documents, FailedOpenAndVetoedSaveLeaveEverythingAsItWas)
{
    DrawingEvents ev;
    koedEditor()->addReactor(&ev);
    KoApDocManager* dm = kodocManager();
    std::wstring missing = kohost::fromUtf8((home() / "missing.dwg").string());
    EXPECT_NE(dm->appContextOpenDocument(missing.c_str()), Kova::eOk);
    EXPECT_EQ(dm->documentCount(), 1);

    ev.vetoSave = true;
    std::wstring target = kohost::fromUtf8((home() / "plan.dwg").string());
    EXPECT_NE(dm->saveDocument(doc(), target.c_str()), Kova::eOk);
    EXPECT_FALSE(std::filesystem::exists(home() / "plan.dwg"));
    EXPECT_EQ(std::wstring(doc()->fileName()), L"");
    // A new drawing has no name to save under.
    EXPECT_NE(dm->saveDocument(doc()), Kova::eOk);
    EXPECT_EQ(ev.seen, (std::vector<std::wstring>{L"begin open", L"open failed", L"begin save", L"save aborted"}));
}

// A line whose filing throws, as a class's filing may.
class ThrowingLine : public KoDbLine {
public:
    using KoDbLine::KoDbLine;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler*) const override { throw std::runtime_error("filing"); }
};

// An open or a save that an exception ends is still answered for the reactors: the open as failed,
// the save as aborted.
TEST_F(Documents, AnOpenOrASaveThatThrowsIsAnsweredAsFailed)
{
    const std::wstring plan = kohost::fromUtf8((home() / "plan.dwg").string());
    ASSERT_EQ(kodocManager()->saveDocument(doc(), plan.c_str()), Kova::eOk);
    struct Throwing : DrawingEvents {
        void databaseConstructed(KoDbDatabase*) override { throw std::runtime_error("reactor"); }
    } ev;
    koedEditor()->addReactor(&ev);
    EXPECT_THROW(kodocManager()->appContextOpenDocument(plan.c_str()), std::runtime_error);
    koedEditor()->removeReactor(&ev);
    DrawingEvents saving;
    koedEditor()->addReactor(&saving);
    {
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db()->modelSpaceId(), KoDb::kForWrite);
        auto* line = new ThrowingLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0));
        line->setDatabaseDefaults(db());
        ASSERT_EQ(ms->appendKoDbEntity(line), Kova::eOk);
        line->close();
    }
    EXPECT_THROW(kodocManager()->saveDocument(doc()), std::runtime_error);
    koedEditor()->removeReactor(&saving);
    EXPECT_EQ(ev.seen, (std::vector<std::wstring>{L"begin open", L"open failed"}));
    EXPECT_EQ(saving.seen, (std::vector<std::wstring>{L"begin save", L"save aborted"}));
}

TEST_F(Documents, ModelessInterruptionIsAnnounced)
{
    struct Watch : KoEditorReactor {
        std::vector<std::wstring> seen;
        void modelessOperationWillStart(const wchar_t* c) override { seen.push_back(L"start " + std::wstring(c)); }
        void modelessOperationEnded(const wchar_t* c) override { seen.push_back(L"end " + std::wstring(c)); }
    } w;
    koedEditor()->addReactor(&w);
    answer({L"~modeless properties"});
    int v;
    EXPECT_EQ(koedGetInt(L"N: ", &v), 5027);
    EXPECT_EQ(w.seen, (std::vector<std::wstring>{L"start properties", L"end properties"}));
}

} // namespace

namespace {

struct FileEvents : KoEditorReactor {
    std::vector<std::wstring> seen;
    void beginDwgOpen(const wchar_t*) override { seen.push_back(L"begin open"); }
    void databaseConstructed(KoDbDatabase*) override { seen.push_back(L"constructed"); }
    void endDwgOpen(const wchar_t*, KoDbDatabase*) override { seen.push_back(L"end open"); }
    void dwgFileOpened(KoDbDatabase*, const wchar_t*) override { seen.push_back(L"opened"); }
    void initialDwgFileOpenComplete(KoDbDatabase*) override { seen.push_back(L"open complete"); }
    void beginSave(KoDbDatabase*, const wchar_t*) override { seen.push_back(L"begin save"); }
    void saveComplete(KoDbDatabase*, const wchar_t*) override { seen.push_back(L"save complete"); }
};

TEST_F(Documents, SavedDrawingOpensAgainWithItsSettings)
{
    FileEvents ev;
    koedEditor()->addReactor(&ev);
    KoApDocManager* dm = kodocManager();
    resbuf units{};
    units.restype = KoRt::kShort;
    units.resval.rint = 4;
    ASSERT_EQ(koedSetVar(L"LUNITS", &units), 5100);
    EXPECT_NE(doc()->dbmod(), 0);
    std::wstring path = kohost::fromUtf8((home() / "plan.dwg").string());
    ASSERT_EQ(dm->saveDocument(doc(), path.c_str()), Kova::eOk);
    EXPECT_EQ(doc()->dbmod(), 0);
    EXPECT_EQ(std::wstring(doc()->docTitle()), L"plan.dwg");

    ASSERT_EQ(dm->appContextNewDocument(nullptr), Kova::eOk);
    ev.seen.clear();
    ASSERT_EQ(dm->appContextOpenDocument(path.c_str()), Kova::eOk);
    EXPECT_EQ(ev.seen, (std::vector<std::wstring>{L"begin open", L"constructed", L"opened", L"end open",
                                                  L"open complete"}));
    resbuf out{};
    ASSERT_EQ(koedGetVar(L"LUNITS", &out), 5100);
    EXPECT_EQ(out.resval.rint, 4);
    ASSERT_EQ(koedGetVar(L"DWGNAME", &out), 5100);
    EXPECT_EQ(std::wstring(out.resval.rstring), L"plan.dwg");
    koutDelBuffer(out.resval.rstring);
    // The first document still has the file open: this one may not overwrite it.
    EXPECT_TRUE(doc()->isReadOnly());
    EXPECT_EQ(dm->saveDocument(doc()), Kova::eFileAccessErr);
    std::wstring copy = kohost::fromUtf8((home() / "copy.dwg").string());
    EXPECT_EQ(dm->saveDocument(doc(), copy.c_str()), Kova::eOk);
    EXPECT_FALSE(doc()->isReadOnly());
    // Nor may another drawing be saved over a file a document holds; its owner may.
    KoApDocument* owner = dm->fileHolder(path.c_str());
    ASSERT_NE(owner, nullptr);
    EXPECT_NE(owner, doc());
    EXPECT_EQ(dm->saveDocument(doc(), path.c_str()), Kova::eFileAccessErr);
    EXPECT_EQ(std::wstring(doc()->fileName()), copy);
    EXPECT_EQ(dm->saveDocument(owner), Kova::eOk);
    // A damaged file gives a status and no document.
    std::ofstream(home() / "bad.dwg") << "not a drawing";
    int before = dm->documentCount();
    std::wstring bad = kohost::fromUtf8((home() / "bad.dwg").string());
    EXPECT_NE(dm->appContextOpenDocument(bad.c_str()), Kova::eOk);
    EXPECT_EQ(dm->documentCount(), before);
}

TEST_F(Documents, AnOpenedDrawingHasItsReferencesLoadedAndNamesAMissingOneOnce)
{
    const auto file = [&](const char* name) { return kohost::fromUtf8((home() / name).string()); };
    // site.dwg: a line, and a reference to a drawing that is gone; the plan refers to the site and,
    // through another path, to the same missing drawing.
    {
        KoDbDatabase site(true, true);
        KoDbObjectPointer<KoDbBlockTableRecord> ms(site.modelSpaceId(), KoDb::kForWrite);
        auto* line = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0));
        line->setDatabaseDefaults(&site);
        ASSERT_EQ(ms->appendKoDbEntity(line), Kova::eOk);
        line->close();
        ms.close();
        KoDbObjectId gone;
        kodbAttachXref(&site, L"gone.dwg", L"Gone", gone);
        ASSERT_EQ(site.saveAs(file("site.dwg").c_str()), Kova::eOk);
        KoDbDatabase plan(true, true);
        ASSERT_EQ(plan.saveAs(file("plan.dwg").c_str()), Kova::eOk);
        KoDbObjectId block;
        kodbAttachXref(&plan, L"site.dwg", L"Site", block);
        kodbAttachXref(&plan, L"old/gone.dwg", L"GONE", block);
        ASSERT_EQ(plan.saveAs(file("plan.dwg").c_str()), Kova::eOk);
    }
    replies({});
    ASSERT_EQ(kodocManager()->appContextOpenDocument(file("plan.dwg").c_str()), Kova::eOk);
    KoDbDatabase* db = curDoc()->database();
    KoDbObjectPointer<KoDbBlockTable> bt(db->blockTableId(), KoDb::kForRead);
    KoDbObjectId siteId;
    ASSERT_EQ(bt->getAt(L"Site", siteId), Kova::eOk);
    KoDbObjectPointer<KoDbBlockTableRecord> site(siteId, KoDb::kForRead);
    ASSERT_NE(site->xrefDatabase(), nullptr);
    EXPECT_EQ(site->xrefStatus(), KoDb::kXrfResolved);
    KoDbObjectPointer<KoDbBlockTableRecord> siteSpace(site->xrefDatabase()->modelSpaceId(), KoDb::kForRead);
    EXPECT_EQ(siteSpace->entityIds().length(), 1);
    const std::wstring said = log();
    const auto first = said.find(L"\"Gone\"");
    ASSERT_NE(first, std::wstring::npos) << kohost::toUtf8(said);
    EXPECT_EQ(said.find(L"\"GONE\""), std::wstring::npos) << kohost::toUtf8(said);
    EXPECT_EQ(said.find(L"\"Gone\"", first + 1), std::wstring::npos) << kohost::toUtf8(said);
    EXPECT_EQ(said.find(L"Site"), std::wstring::npos) << kohost::toUtf8(said);
}

} // namespace
