/*
 * Drives the document manager and the editor as an application would and checks both the state
 * left behind and the notices sent on the way. Reactors on a test's stack write what they hear
 * into a list, in order, and the test compares that list with the expected sequence. The first
 * tests cover locks, the current and the active document, input, saving, opening and references.
 * The later ones have a reactor close a document or throw in the middle of a notice, and check
 * that the manager ends in a whole state. Tests that open more documents keep the first one's
 * pointer, since the current document changes under them.
 */
#include "HostSession.h"

#include "ap/KoApDocManager.h"
#include "ed/KoEdIo.h"
#include "KoText.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEditor.h"
#include "ed/KoEdSysVars.h"

#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDatabaseReactor.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXref.h"
#include "db/KoDbXrefGraph.h"
#include "db/entities/KoDbLine.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

using Documents = HostSession;

// Writes down each notice as text, so that one comparison checks both which came and in what
// order. With vetoWrite set it refuses changes to a write lock.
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
        // The modes appear as their numbers: in the sequences expected below 2 is not locked, 16
        // is read and 4 is write.
        seen.push_back(L"lock will " + std::to_wstring(from) + L">" + std::to_wstring(to));
        // Looks at the mode being changed to, so going down from write to read or to unlocked
        // passes even while the veto is armed.
        if (vetoWrite && to == KoAp::kWrite)
            veto();
    }
    void documentLockModeChangeVetoed(KoApDocument*, const wchar_t* cmd) override
    {
        // The command name may be null, which a wstring can't be built from; it is then written as
        // empty.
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
    // Taken on top of the read lock, not in its place: the first unlock below goes back to read,
    // and the second to not locked.
    ASSERT_EQ(dm->lockDocument(doc(), KoAp::kWrite, L"EDIT"), Kova::eOk);
    EXPECT_EQ(doc()->lockMode(true), KoAp::kWrite);
    ASSERT_EQ(dm->unlockDocument(doc()), Kova::eOk);
    EXPECT_EQ(doc()->lockMode(true), KoAp::kRead);
    ASSERT_EQ(dm->unlockDocument(doc()), Kova::eOk);
    // One unlock more than there were locks is refused. It sends no notice either, as the sequence
    // below shows.
    EXPECT_NE(dm->unlockDocument(doc()), Kova::eOk);

    t.vetoWrite = true;
    EXPECT_EQ(dm->lockDocument(doc(), KoAp::kWrite, L"EDIT"), Kova::eLockViolation);
    EXPECT_EQ(doc()->lockMode(true), KoAp::kNotLocked);
    // Each granted change gives a pair, "will" and then the change itself. The refused one ends in
    // "vetoed" with the command's name, and no "lock 2>4" follows.
    EXPECT_EQ(t.seen, (std::vector<std::wstring>{L"lock will 2>16", L"lock 2>16", L"lock will 16>4", L"lock 16>4",
                                                 L"lock will 4>16", L"lock 4>16", L"lock will 16>2", L"lock 16>2",
                                                 L"lock will 2>4", L"vetoed EDIT"}));
    // A refused lock also refuses making the document current with it.
    EXPECT_EQ(dm->setCurDocument(doc(), KoAp::kWrite), Kova::eLockViolation);
    // The reactor lives on this stack frame, so it has to be taken off the manager before the test
    // returns.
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
    // The old document is told it loses activation before the new one is told it gains it, and the
    // new one is current before it counts as activated.
    EXPECT_EQ(t.seen, (std::vector<std::wstring>{L"created", L"to be deactivated", L"to be activated", L"current",
                                                 L"activated"}));

    // Current without activation: the active document stays.
    t.seen.clear();
    // The last argument asks for activation. With false the current and the active document part:
    // commands would go to the first while the second stays in front.
    ASSERT_EQ(dm->setCurDocument(first, KoAp::kNone, false), Kova::eOk);
    EXPECT_EQ(curDoc(), first);
    EXPECT_EQ(dm->mdiActiveDocument(), second);
    EXPECT_EQ(t.seen, (std::vector<std::wstring>{L"current"}));

    ASSERT_EQ(dm->disableDocumentActivation(), Kova::eOk);
    EXPECT_FALSE(dm->isDocumentActivationEnabled());
    // With activation off, a switch that asks for it fails even though the first document is
    // already the current one.
    EXPECT_NE(dm->setCurDocument(first, KoAp::kNone, true), Kova::eOk);
    EXPECT_EQ(dm->setCurDocument(second, KoAp::kNone, false), Kova::eOk); // switching the current one still works
    ASSERT_EQ(dm->enableDocumentActivation(), Kova::eOk);
    EXPECT_EQ(dm->setCurDocument(first, KoAp::kNone, true), Kova::eOk);
    EXPECT_EQ(dm->mdiActiveDocument(), first);
    EXPECT_NE(dm->setCurDocument(nullptr), Kova::eOk);

    // The iterator is made for the caller, who has to delete it.
    std::unique_ptr<KoApDocumentIterator> it(dm->newKoApDocumentIterator());
    int n = 0;
    for (; !it->done(); it->step())
        ++n;
    EXPECT_EQ(n, 2);

    t.seen.clear();
    ASSERT_EQ(dm->closeDocument(first), Kova::eOk);
    EXPECT_EQ(dm->documentCount(), 1);
    EXPECT_EQ(curDoc(), second);
    // Just the first notice is checked, as those of the second document taking over may follow it.
    EXPECT_EQ(t.seen.front(), L"to be destroyed");
    dm->removeReactor(&t);
}

TEST_F(Documents, EachDocumentReadsItsOwnInput)
{
    KoApDocManager* dm = kodocManager();
    KoApDocument* first = doc();
    // Given to the first document before the second exists, so that each of the two has a source
    // of its own when the prompts run.
    first->setInputSource(std::make_unique<kohost::KoEdQueueInput>(std::vector<std::wstring>{L"1"}));
    ASSERT_EQ(dm->appContextNewDocument(nullptr), Kova::eOk);
    answer({L"2"}); // the host's source serves the second document
    int v = 0;
    // 5100 comes back when a value was read. The 2 shows that the prompt used the current
    // document's source and not the "1" waiting in the first.
    EXPECT_EQ(koedGetInt(L"N: ", &v), 5100);
    EXPECT_EQ(v, 2);
    ASSERT_EQ(dm->setCurDocument(first), Kova::eOk);
    // The "1" is still there: the prompt in the other document took nothing from this queue.
    EXPECT_EQ(koedGetInt(L"N: ", &v), 5100);
    EXPECT_EQ(v, 1);
    // Text sent to a document comes before its source.
    first->setInputSource(std::make_unique<kohost::KoEdQueueInput>(std::vector<std::wstring>{L"3"}));
    ASSERT_EQ(dm->sendStringToExecute(first, L"4\n"), Kova::eOk);
    // The sent line waits until the document reads it. The answer is 1 although the source holds
    // "3" as well.
    EXPECT_EQ(dm->inputPending(first), 1);
}

} // namespace

namespace {

// Tells a failed open from a good one by the database, which is null at the end of an open that
// gave none. With vetoSave set it refuses a save as it begins.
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
    // There is no such file, yet the open is announced, and so has to be ended for the reactors
    // too: "begin open" is followed by "open failed".
    EXPECT_NE(dm->appContextOpenDocument(missing.c_str()), Kova::eOk);
    EXPECT_EQ(dm->documentCount(), 1);

    ev.vetoSave = true;
    std::wstring target = kohost::fromUtf8((home() / "plan.dwg").string());
    // The veto comes before anything is written, so there is neither a file nor a new name for the
    // document.
    EXPECT_NE(dm->saveDocument(doc(), target.c_str()), Kova::eOk);
    EXPECT_FALSE(std::filesystem::exists(home() / "plan.dwg"));
    EXPECT_EQ(std::wstring(doc()->fileName()), L"");
    // A new drawing has no name to save under.
    EXPECT_NE(dm->saveDocument(doc()), Kova::eOk);
    // Holds one "begin save" only: the save without a name is turned down before the reactors hear
    // of it.
    EXPECT_EQ(ev.seen, (std::vector<std::wstring>{L"begin open", L"open failed", L"begin save", L"save aborted"}));
}

// A line whose filing throws, as a class's filing may.
class ThrowingLine : public KoDbLine {
public:
    using KoDbLine::KoDbLine;
    // The exception comes out of the middle of writing the drawing, after the save has begun.
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler*) const override { throw std::runtime_error("filing"); }
};

// An open or a save that an exception ends is still answered for the reactors: the open as failed,
// the save as aborted.
TEST_F(Documents, AnOpenOrASaveThatThrowsIsAnsweredAsFailed)
{
    // A good file is saved first, so the open below can fail only through the reactor's throw. It
    // also gives the document the name that the later save without a path uses.
    const std::wstring plan = kohost::fromUtf8((home() / "plan.dwg").string());
    ASSERT_EQ(kodocManager()->saveDocument(doc(), plan.c_str()), Kova::eOk);
    struct Throwing : DrawingEvents {
        void databaseConstructed(KoDbDatabase*) override { throw std::runtime_error("reactor"); }
    } ev;
    koedEditor()->addReactor(&ev);
    EXPECT_THROW(kodocManager()->appContextOpenDocument(plan.c_str()), std::runtime_error);
    // Taken off before the save, so that its list holds the open alone.
    koedEditor()->removeReactor(&ev);
    DrawingEvents saving;
    koedEditor()->addReactor(&saving);
    {
        // The block closes the record, and the line is closed by hand, before the drawing is
        // saved. The appended line belongs to the drawing from then on and is not deleted here.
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

// The scripted answer stands for a modeless operation that breaks into a prompt. The word after
// "~modeless" is the context both notices carry, and the prompt ends with 5027, giving no value.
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

// Names each step of an open, so the test can check their order; it does not tell a failed open
// from a good one.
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
    // Setting the variable marks the drawing as changed, and the save clears the mark.
    EXPECT_NE(doc()->dbmod(), 0);
    std::wstring path = kohost::fromUtf8((home() / "plan.dwg").string());
    ASSERT_EQ(dm->saveDocument(doc(), path.c_str()), Kova::eOk);
    EXPECT_EQ(doc()->dbmod(), 0);
    EXPECT_EQ(std::wstring(doc()->docTitle()), L"plan.dwg");

    // A fresh document is made current in between, and the list cleared after it, so that what
    // follows belongs to the open alone.
    ASSERT_EQ(dm->appContextNewDocument(nullptr), Kova::eOk);
    ev.seen.clear();
    ASSERT_EQ(dm->appContextOpenDocument(path.c_str()), Kova::eOk);
    // The database is announced as constructed before the file counts as opened, and "open
    // complete" comes after the end of the open.
    EXPECT_EQ(ev.seen, (std::vector<std::wstring>{L"begin open", L"constructed", L"opened", L"end open",
                                                  L"open complete"}));
    resbuf out{};
    ASSERT_EQ(koedGetVar(L"LUNITS", &out), 5100);
    // The 4 set before the save has come back through the file.
    EXPECT_EQ(out.resval.rint, 4);
    ASSERT_EQ(koedGetVar(L"DWGNAME", &out), 5100);
    EXPECT_EQ(std::wstring(out.resval.rstring), L"plan.dwg");
    // The string was allocated for the caller, so it is freed here.
    koutDelBuffer(out.resval.rstring);
    // The first document still has the file open: this one may not overwrite it.
    EXPECT_TRUE(doc()->isReadOnly());
    EXPECT_EQ(dm->saveDocument(doc()), Kova::eFileAccessErr);
    std::wstring copy = kohost::fromUtf8((home() / "copy.dwg").string());
    // Saved under another name, the document holds a file of its own and is no longer read-only.
    EXPECT_EQ(dm->saveDocument(doc(), copy.c_str()), Kova::eOk);
    EXPECT_FALSE(doc()->isReadOnly());
    // Nor may another drawing be saved over a file a document holds; its owner may.
    KoApDocument* owner = dm->fileHolder(path.c_str());
    ASSERT_NE(owner, nullptr);
    // By now doc() gives the drawing opened last, so the holder of plan.dwg is the document the
    // test began with.
    EXPECT_NE(owner, doc());
    EXPECT_EQ(dm->saveDocument(doc(), path.c_str()), Kova::eFileAccessErr);
    // The refused save has not moved the document to the other file: it keeps the name of its
    // copy.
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
        // Both databases are built outside any document and are gone at the end of this block,
        // before the plan is opened.
        KoDbDatabase site(true, true);
        KoDbObjectPointer<KoDbBlockTableRecord> ms(site.modelSpaceId(), KoDb::kForWrite);
        auto* line = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0));
        line->setDatabaseDefaults(&site);
        ASSERT_EQ(ms->appendKoDbEntity(line), Kova::eOk);
        line->close();
        // The record is open for write; it is closed before the drawing is saved.
        ms.close();
        KoDbObjectId gone;
        kodbAttachXref(&site, L"gone.dwg", L"Gone", gone);
        ASSERT_EQ(site.saveAs(file("site.dwg").c_str()), Kova::eOk);
        KoDbDatabase plan(true, true);
        ASSERT_EQ(plan.saveAs(file("plan.dwg").c_str()), Kova::eOk);
        KoDbObjectId block;
        kodbAttachXref(&plan, L"site.dwg", L"Site", block);
        // Differs from the site's reference in path and in the case of its name, so the log shows
        // which of the two was named: "Gone" or "GONE".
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
    // The open alone has loaded the reference: no command was run for it. Its model space, read
    // below, holds the one line of site.dwg.
    ASSERT_NE(site->xrefDatabase(), nullptr);
    EXPECT_EQ(site->xrefStatus(), KoDb::kXrfResolved);
    KoDbObjectPointer<KoDbBlockTableRecord> siteSpace(site->xrefDatabase()->modelSpaceId(), KoDb::kForRead);
    EXPECT_EQ(siteSpace->entityIds().length(), 1);
    const std::wstring said = log();
    // The quotes are part of the search, so a file name in the message does not count. The second
    // search starts one character after the first hit and finds only another mention.
    const auto first = said.find(L"\"Gone\"");
    ASSERT_NE(first, std::wstring::npos) << kohost::toUtf8(said);
    EXPECT_EQ(said.find(L"\"GONE\""), std::wstring::npos) << kohost::toUtf8(said);
    EXPECT_EQ(said.find(L"\"Gone\"", first + 1), std::wstring::npos) << kohost::toUtf8(said);
    // The site was found, so the log has no reason to speak of it.
    EXPECT_EQ(said.find(L"Site"), std::wstring::npos) << kohost::toUtf8(said);
}

} // namespace

namespace {

// Says what it hears of which document, reading the document and its drawing as it does; armed at
// the event `at`, it closes the document it is told of there, once.
struct Closer : KoApDocManagerReactor {
    // Both reactors of a case write into the one list, so a notice that reaches both stands in it
    // twice.
    std::vector<std::wstring>* heard = nullptr;
    std::wstring at;
    void hear(const wchar_t* what, KoApDocument* doc)
    {
        // Written before the close below. It reads the title and the model space, so it relies on
        // the document and its drawing being alive during the notice.
        heard->push_back(std::wstring(what) + L" " + doc->docTitle() +
                         (doc->database()->modelSpaceId().isNull() ? L" without model space" : L""));
        if (at == what) {
            // Disarmed before the close: the close sends notices of its own to this same reactor,
            // and "to be destroyed" would match again and close a second time.
            at.clear();
            EXPECT_EQ(kodocManager()->closeDocument(doc), Kova::eOk);
        }
    }
    void documentCreated(KoApDocument* d) override { hear(L"created", d); }
    void documentToBeDestroyed(KoApDocument* d) override { hear(L"to be destroyed", d); }
    void documentBecameCurrent(KoApDocument* d) override { hear(L"current", d); }
    void documentToBeActivated(KoApDocument* d) override { hear(L"to be activated", d); }
    void documentLockModeChanged(KoApDocument* d, KoAp::DocLockMode, KoAp::DocLockMode, KoAp::DocLockMode,
                                 const wchar_t*) override
    {
        hear(L"lock", d);
    }
    // Gets a name and no document, as there is none left to read.
    void documentDestroyed(const wchar_t* name) override { heard->push_back(L"destroyed " + std::wstring(name)); }
};

} // namespace

// A reactor that closes a document while the host tells of it (or while its command starts) does
// not free it under the others: each is told with the document whole, the document goes once
// the host is done with it, and only once.
TEST_F(Documents, ADocumentClosedWhileTheHostTellsOfItGoesOnceItIsDone)
{
    KoApDocManager* dm = kodocManager();
    KoApDocument* first = doc();
    struct Case {
        const wchar_t* at;
        std::function<void(KoApDocument*)> act;
    };
    // Each case pairs an event with the call that brings it about. "lock" stands twice: once for a
    // lock taken by hand, once for the one a command takes.
    const std::vector<Case> cases = {
        {L"current", [&](KoApDocument* d) { EXPECT_EQ(dm->setCurDocument(d), Kova::eOk); }},
        {L"to be activated", [&](KoApDocument* d) { EXPECT_EQ(dm->activateDocument(d), Kova::eOk); }},
        {L"lock", [&](KoApDocument* d) { EXPECT_EQ(dm->lockDocument(d, KoAp::kWrite), Kova::eOk); }},
        {L"to be destroyed", [&](KoApDocument* d) { EXPECT_EQ(dm->closeDocument(d), Kova::eOk); }},
        // The command's lock is taken as it starts: the command runs, and the document goes after.
        {L"lock",
         [&](KoApDocument* d) {
             ASSERT_EQ(dm->setCurDocument(d, KoAp::kNone, true), Kova::eOk);
             EXPECT_EQ(kohost::runCommandLine(L"REGEN"), Kova::eOk);
         }},
        {L"created", [&](KoApDocument*) { EXPECT_EQ(dm->appContextNewDocument(nullptr), Kova::eOk); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kohost::toUtf8(c.at));
        ASSERT_EQ(dm->setCurDocument(first, KoAp::kNone, true), Kova::eOk);
        ASSERT_EQ(dm->appContextNewDocument(nullptr), Kova::eOk);
        KoApDocument* second = curDoc();
        // Back to the first document, so that making the second current or active in the case is a
        // real change and sends its notices.
        ASSERT_EQ(dm->setCurDocument(first, KoAp::kNone, true), Kova::eOk);
        // The one closed is the second, or the one made in the case.
        std::wstring closed = second->docTitle();
        // The new document takes the next number: the text after the 7 letters of "Drawing" is
        // read up to the dot, so "Drawing2.dwg" gives 2 and the title expected is "Drawing3.dwg".
        if (std::wstring(c.at) == L"created")
            closed = L"Drawing" + std::to_wstring(std::stoi(closed.substr(7)) + 1) + L".dwg";
        std::vector<std::wstring> heard;
        Closer closing, reading;
        closing.heard = reading.heard = &heard;
        closing.at = c.at;
        // The closing reactor is added first, so the other one hears the event after the close was
        // asked for; that is the moment the document must still be whole.
        dm->addReactor(&closing);
        dm->addReactor(&reading);
        c.act(second);
        dm->removeReactor(&closing);
        dm->removeReactor(&reading);
        EXPECT_TRUE(closing.at.empty()) << "the case reached its event";
        const std::wstring told = std::wstring(c.at) + L" " + closed;
        const auto count = [&](const std::wstring& what) { return std::count(heard.begin(), heard.end(), what); };
        // At least two, because an event may come more than once in a case, while the end of the
        // document below has to come exactly once for each reactor.
        EXPECT_GE(count(told), 2) << "both reactors hear it";
        EXPECT_EQ(count(L"to be destroyed " + closed), 2) << "once, for each reactor";
        // Counts entries that begin with the word, so "to be destroyed" is left out.
        EXPECT_EQ(std::count_if(heard.begin(), heard.end(), [](const std::wstring& h) { return h.rfind(L"destroyed", 0) == 0; }), 2);
        for (const std::wstring& h : heard)
            EXPECT_EQ(h.find(L"without"), std::wstring::npos) << kohost::toUtf8(h);
        std::unique_ptr<KoApDocumentIterator> it(dm->newKoApDocumentIterator());
        for (; !it->done(); it->step())
            EXPECT_NE(std::wstring(it->document()->docTitle()), closed);
        EXPECT_TRUE(dm->isOpen(first));
        EXPECT_TRUE(dm->isOpen(curDoc())) << "a document left takes over";
        // What the case left open goes for the next.
        it.reset(dm->newKoApDocumentIterator());
        // The documents are gathered first and closed afterwards, so the list is not changed while
        // the iterator walks it.
        std::vector<KoApDocument*> others;
        for (; !it->done(); it->step())
            if (it->document() != first)
                others.push_back(it->document());
        for (KoApDocument* d : others)
            EXPECT_EQ(dm->closeDocument(d), Kova::eOk);
    }
}

// A drawing's reactor that closes the drawing's document while an object is appended outside any
// command does not free the drawing under the append: the reactor after it is told with the
// drawing whole, the object stays, and the document goes once the host is done with it (here,
// as the next command in it ends).
TEST_F(Documents, ADocumentClosedWhileItsDrawingTellsAnEventWaitsForTheHost)
{
    struct Appended : KoDbDatabaseReactor {
        std::vector<std::wstring>* heard = nullptr;
        bool closes = false;
        void objectAppended(const KoDbDatabase* d, const KoDbObject* obj) override
        {
            // Reads the object and its drawing in the notice, so the second reactor would show it
            // if the close had taken either away.
            heard->push_back(obj->database() == d && !d->modelSpaceId().isNull() ? L"appended" : L"appended to what?");
            // The flag is cleared as it is read, so the close is asked for once.
            if (std::exchange(closes, false)) {
                EXPECT_EQ(kodocManager()->closeDocument(kodocManager()->document(d)), Kova::eOk);
            }
        }
    };
    KoApDocManager* dm = kodocManager();
    KoApDocument* first = doc();
    ASSERT_EQ(dm->appContextNewDocument(nullptr), Kova::eOk);
    KoApDocument* second = curDoc();
    KoDbDatabase* drawing = second->database();
    std::vector<std::wstring> heard;
    Appended closing, reading;
    closing.heard = reading.heard = &heard;
    closing.closes = true;
    drawing->addReactor(&closing);
    drawing->addReactor(&reading);
    KoDbObjectId line;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> ms(drawing->modelSpaceId(), KoDb::kForWrite);
        auto* l = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0));
        ASSERT_EQ(ms->appendKoDbEntity(line, l), Kova::eOk);
        EXPECT_EQ(l->close(), Kova::eOk);
    }
    // Both reactors come off while the drawing is sure to exist: the command below ends with the
    // document gone and its drawing with it.
    drawing->removeReactor(&closing);
    drawing->removeReactor(&reading);
    EXPECT_EQ(heard, (std::vector<std::wstring>{L"appended", L"appended"}));
    // Asserted, as the line is opened next and needs its drawing.
    ASSERT_TRUE(dm->isOpen(second)) << "not while its drawing tells the append";
    EXPECT_EQ(KoDbObjectPointer<KoDbLine>(line, KoDb::kForRead).openStatus(), Kova::eOk);
    // Runs in the second document, which is still current. Its end is where the waiting close is
    // carried out, and the first document takes over.
    EXPECT_EQ(kohost::runCommandLine(L"REGEN"), Kova::eOk);
    EXPECT_FALSE(dm->isOpen(second));
    EXPECT_EQ(curDoc(), first);
}

// The document that takes over from one closed while activation is held off is activated all the
// same; a reactor's throw as it is activated leaves activation held off, as it was.
TEST_F(Documents, ActivationHeldOffStaysSoWhenTheTakeOverAfterACloseThrows)
{
    struct Refusing : KoApDocManagerReactor {
        bool throws = false;
        std::vector<bool> modified;
        void documentToBeActivated(KoApDocument*) override
        {
            // Throws once and is then quiet, so the calls after the failing close go through.
            if (std::exchange(throws, false))
                throw std::runtime_error("reactor");
        }
        void documentActivationModified(bool enabled) override { modified.push_back(enabled); }
    } refusing;
    KoApDocManager* dm = kodocManager();
    KoApDocument* first = doc();
    ASSERT_EQ(dm->appContextNewDocument(nullptr), Kova::eOk);
    KoApDocument* takingOver = curDoc();
    ASSERT_EQ(dm->appContextNewDocument(nullptr), Kova::eOk);
    KoApDocument* second = curDoc();
    ASSERT_EQ(dm->appContextNewDocument(nullptr), Kova::eOk);
    dm->addReactor(&refusing);
    ASSERT_EQ(dm->disableDocumentActivation(), Kova::eOk);
    // Four documents are open. Closing the last makes the second active although activation is
    // off, and activation is still off afterwards.
    ASSERT_EQ(dm->closeDocument(curDoc()), Kova::eOk);
    EXPECT_EQ(dm->mdiActiveDocument(), second);
    EXPECT_FALSE(dm->isDocumentActivationEnabled());
    refusing.throws = true;
    // The throw comes as the next document takes over, when the closed one is already gone.
    EXPECT_THROW(dm->closeDocument(second), std::runtime_error);
    EXPECT_FALSE(dm->isOpen(second));
    EXPECT_FALSE(dm->isDocumentActivationEnabled());
    EXPECT_EQ(dm->mdiActiveDocument(), takingOver);
    EXPECT_EQ(dm->activateDocument(first), Kova::eLockViolation);
    EXPECT_EQ(dm->enableDocumentActivation(), Kova::eOk);
    // One notice for turning activation off and one for turning it on: the two take-overs in
    // between have not announced any change.
    EXPECT_EQ(refusing.modified, (std::vector<bool>{false, true}));
    EXPECT_EQ(dm->activateDocument(first), Kova::eOk);
    dm->removeReactor(&refusing);
}

// The document that takes over from a closed one is current and active, and its drawing the working
// one, however a reactor's throw cuts the notices of the close or the take-over short; the throw
// reaches the caller.
TEST_F(Documents, TheTakeOverAfterACloseLeavesADocumentCurrentWhateverItsNoticesThrow)
{
    struct Refusing : KoApDocManagerReactor {
        std::string at;
        void refuse(const char* notice)
        {
            // The name is emptied as it becomes the exception's text, so a notice throws once for
            // each time it is armed.
            if (at == notice)
                throw std::runtime_error(std::exchange(at, std::string()));
        }
        void documentDestroyed(const wchar_t*) override { refuse("destroyed"); }
        void documentToBeActivated(KoApDocument*) override { refuse("to be activated"); }
        void documentBecameCurrent(KoApDocument*) override { refuse("became current"); }
        void documentActivated(KoApDocument*) override { refuse("activated"); }
    } refusing;
    KoApDocManager* dm = kodocManager();
    KoApDocument* first = doc();
    dm->addReactor(&refusing);
    for (const char* at : {"destroyed", "to be activated", "became current", "activated"}) {
        SCOPED_TRACE(at);
        ASSERT_EQ(dm->appContextNewDocument(nullptr), Kova::eOk);
        KoApDocument* second = curDoc();
        ASSERT_NE(second, first);
        // Armed after the new document is open, since opening sends some of the same notices and
        // would throw there.
        refusing.at = at;
        EXPECT_THROW(dm->closeDocument(second), std::runtime_error);
        EXPECT_FALSE(dm->isOpen(second));
        EXPECT_EQ(curDoc(), first);
        EXPECT_EQ(dm->mdiActiveDocument(), first);
        // Checked along with the other two: a throw between the steps could leave the working
        // database on the closed drawing.
        EXPECT_EQ(kodbHostApplicationServices()->workingDatabase(), first->database());
    }
    dm->removeReactor(&refusing);
}

// A close that a reactor's throw cuts short leaves the document open, and it closes when asked again.
TEST_F(Documents, ADocumentWhoseCloseAThrowCutsShortClosesWhenAskedAgain)
{
    struct Refusing : KoApDocManagerReactor {
        bool throws = true;
        void documentToBeDestroyed(KoApDocument*) override
        {
            // Only the first request is cut short; the second meets the same reactor and goes
            // through.
            if (std::exchange(throws, false))
                throw std::runtime_error("reactor");
        }
    } refusing;
    KoApDocManager* dm = kodocManager();
    ASSERT_EQ(dm->appContextNewDocument(nullptr), Kova::eOk);
    KoApDocument* second = curDoc();
    dm->addReactor(&refusing);
    EXPECT_THROW(dm->closeDocument(second), std::runtime_error);
    // The throw comes before the document is taken down. It stays open, and the unfinished close
    // must not count as one under way, or the next request would do nothing.
    EXPECT_TRUE(dm->isOpen(second));
    EXPECT_EQ(dm->closeDocument(second), Kova::eOk);
    dm->removeReactor(&refusing);
    EXPECT_FALSE(dm->isOpen(second));
    EXPECT_EQ(dm->documentCount(), 1);
}
