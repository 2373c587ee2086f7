// Drawings of another file version of the product, opened or imported, and objects cloned in
// from one.
#include "ReactSession.h"

#include "App/OxaBaseEditorReactor.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "KoText.h"
#include "OxaAppStamp.h"
#include "OxaAssert.h"
#include "OxaBaseUtils.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaDbWall.h"
#include "osx/OxaContributingApps.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbXrecord.h"
#include "KoResbuf.h"
#include "ed/KoEdCommandLine.h"
#include "db/KoDbAnnotationScale.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbIdMapping.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbLine.h"
#include "ge/KoGeMatrix3d.h"
#include "win/CWnd.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <string>

namespace {

// Most cases write the version fields in baseData() directly and then call a reactor handler, so
// no file is needed to stage a drawing of another version. The tests further down go through real
// files instead.
class ReactDrawingsTest : public ReactSession {
protected:
    bool said(const wchar_t* text) const { return log().find(text) != std::wstring::npos; }
};

TEST_F(ReactDrawingsTest, AnOpenedDrawingOfAnotherVersionIsAnnounced)
{
    struct Case {
        std::uint16_t version;
        bool partial;
        const wchar_t* shown; // the dialog's instruction, or null for none
    };
    // Version 7 is the one that stays silent, 5 lies below it, and 8 and 9 lie above. A partly
    // opened drawing gets its own wording, which the case with version 9 checks.
    const Case cases[] = {
        {7, false, nullptr},
        {9, true, L"This drawing, opened in part, was saved by a newer version"},
        {8, false, L"This drawing was saved by a newer version"},
        {5, false, L"This drawing was last saved by an earlier version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        baseData()->m_fileVersion = c.version;
        baseData()->m_openedPartially = c.partial;
        // The handler sets this mark. Without the reset, the mark left by the previous case would
        // satisfy the check at the end of the loop even if the handler had done nothing.
        hub->getDatabaseData(db())->m_openHandled = false;
        clearLog();
        answer({L""});
        hub->editorReactor()->initialDwgFileOpenComplete(db());
        if (c.shown)
            EXPECT_TRUE(said(c.shown)) << kohost::toUtf8(log());
        else
            EXPECT_TRUE(log().empty()) << kohost::toUtf8(log());
        EXPECT_TRUE(hub->getDatabaseData(db())->m_openHandled);
    }
}

TEST_F(ReactDrawingsTest, WhileAScriptRunsTheWarningIsPrinted)
{
    baseData()->m_fileVersion = 5;
    // With a script active the warning goes to the command line, so no answer is prepared. The
    // switch is turned off right after the call, before anything is checked.
    kohost::setScriptActive(true);
    clearLog();
    hub->editorReactor()->dxfInComplete(db());
    kohost::setScriptActive(false);
    // The whole text is compared, including the blank line after the heading, since the printed
    // form has to stay readable without a dialog.
    const std::wstring expected =
        L"This drawing was saved by an earlier version of the product.\n\n"
        L"Objects of the earlier version are brought up to date when they are changed.\n"
        L"Saving the drawing writes the current file version.\n";
    EXPECT_NE(log().find(expected), std::wstring::npos) << kohost::toUtf8(log());
    EXPECT_TRUE(hub->getDatabaseData(db())->m_dxfInHandled);
}

TEST_F(ReactDrawingsTest, OnlyTheDocumentsOwnDrawingIsWarnedOfOnOpen)
{
    // This database belongs to no document but still has its own data entry. The version is set
    // there and not in baseData(), which describes the current drawing.
    KoDbDatabase other(true, true);
    OxaDatabaseDataOxaBase* otherBase = base->getDatabaseData(&other);
    ASSERT_NE(otherBase, nullptr);
    otherBase->m_fileVersion = 9;
    clearLog();
    // Version 9 would be announced for the document's own drawing. The silence here therefore
    // comes from the database being a different one.
    hub->editorReactor()->initialDwgFileOpenComplete(&other);
    EXPECT_TRUE(log().empty());
    // An import warns without asking for a document.
    answer({L""});
    hub->editorReactor()->dxfInComplete(&other);
    EXPECT_TRUE(said(L"saved by a newer version"));
}

TEST_F(ReactDrawingsTest, ClonesOfMixedVersionsAreAnnouncedForInsertsAndBinds)
{
    baseData()->m_mixedVersions = true;
    struct Case {
        KoDb::DeepCloneType context;
        bool shown;
    };
    // The mark is set for all four cases, so the clone context alone decides. Insert and xref bind
    // bring objects into the drawing and are announced; wblock and plain object copies are not.
    for (const Case& c : {Case{KoDb::kDcInsert, true}, Case{KoDb::kDcXrefBind, true},
                          Case{KoDb::kDcWblock, false}, Case{KoDb::kDcObjects, false}}) {
        // The mapping is filled by hand with only the destination and the context, which is enough
        // for the handler to find the drawing and judge the kind of clone.
        KoDbIdMapping map;
        map.setDestDb(db());
        map.setDeepCloneContext(c.context);
        clearLog();
        answer({L""});
        hub->editorReactor()->endDeepClone(map);
        EXPECT_EQ(said(L"Objects from a drawing of another version"), c.shown) << static_cast<int>(c.context);
    }
    EXPECT_TRUE(baseData()->m_mixedVersions) << "the mark is the base library's to clear";
}

} // namespace

namespace {

// The host's own clones reach the reactor: a drawing holding objects of several versions gets
// the dialog when something is inserted into it, not when it is written out.
TEST_F(ReactDrawingsTest, InsertingIntoADrawingOfMixedVersionsShowsTheDialog)
{
    // The inner block closes the line and the model space record before the source is used, so
    // that no object is still open for write when it is cloned.
    KoDbDatabase source(true, true);
    {
        KoDbObjectPointer<KoDbBlockTableRecord> ms(source.modelSpaceId(), KoDb::kForWrite);
        auto* line = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(4, 2, 0));
        ASSERT_EQ(ms->appendKoDbEntity(line), Kova::eOk);
        line->close();
    }
    struct Case {
        const char* what;
        bool mixed;
        std::function<Kova::ErrorStatus()> clone;
        bool shown;
    };
    // Owns the database that wblock creates. It is declared outside the lambda so that the result
    // outlives the call and is deleted when the test ends.
    std::unique_ptr<KoDbDatabase> written;
    // The third case inserts into a drawing without the mark and the fourth writes out one that
    // has it. Neither may show the dialog, so both the mark and the direction of the clone are
    // needed.
    const Case cases[] = {
        {"insert as a block", true, [&] { KoDbObjectId b; return db()->insert(b, L"Plan", &source); }, true},
        {"insert into model space", true, [&] { return db()->insert(KoGeMatrix3d::kIdentity, &source); }, true},
        {"insert into a drawing of one version", false,
         [&] { KoDbObjectId b; return db()->insert(b, L"Plan2", &source); }, false},
        {"wblock", true,
         [&] {
             KoDbDatabase* out = nullptr;
             const Kova::ErrorStatus es = db()->wblock(out, db()->modelSpaceId());
             written.reset(out);
             return es;
         },
         false},
    };
    // Stands in for a window that holds the mouse during a drag. A capture needs a real window
    // handle, hence the creation before the loop.
    CWnd dragging;
    ASSERT_TRUE(dragging.CreateEx(WS_VISIBLE));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        baseData()->m_mixedVersions = c.mixed;
        // Captured anew for each case, because a case that shows the dialog releases it.
        // Afterwards a null capture means that the dialog code let go of the mouse, and a
        // remaining one means that it was left alone.
        SetCapture(dragging.GetSafeHwnd());
        clearLog();
        answer({L""});
        ASSERT_EQ(c.clone(), Kova::eOk);
        EXPECT_EQ(said(L"Objects from a drawing of another version"), c.shown) << kohost::toUtf8(log());
        EXPECT_EQ(GetCapture() == nullptr, c.shown) << "the mouse is freed for the dialog only";
    }
}

TEST_F(ReactDrawingsTest, AssertionsStaySuspendedOnceTheApplicationQuits)
{
    {
        // Suspension silences the message but does not change the result: the macro still yields
        // the value of its condition, so callers can branch on it either way.
        OxaAssertSuspend scoped;
        EXPECT_FALSE(OXA_ASSERT(1 + 1 == 3));
    }
    clearLog();
    EXPECT_FALSE(OXA_ASSERT(1 + 1 == 3));
    EXPECT_TRUE(said(L"Assertion failed: 1 + 1 == 3")) << "a scope's suspension ends with it";

    // After the quit request the suspension holds without any scope object. The log must be
    // cleared next, since the failure above left the very text that is then expected to be
    // missing.
    ASSERT_TRUE(kohost::requestQuit());
    clearLog();
    EXPECT_TRUE(OXA_ASSERT(2 > 1));
    EXPECT_FALSE(OXA_ASSERT(1 + 1 == 3));
    EXPECT_TRUE(OxaAssert::isSuspended());
    EXPECT_FALSE(said(L"Assertion failed"));
}

} // namespace

namespace {

// A drawing file whose stamp names another product version, as an older or newer product
// writes it: the stamp is written and the file saved without the product's save.
std::wstring drawingOfVersion(const std::filesystem::path& dir, std::uint16_t version, KoDbEntity* content)
{
    // A null content gives an empty drawing. Otherwise the entity passes to the database when it
    // is appended, so the caller must not delete it.
    KoDbDatabase drawing(true, true);
    if (content) {
        KoDbObjectPointer<KoDbBlockTableRecord> ms(drawing.modelSpaceId(), KoDb::kForWrite);
        content->setDatabaseDefaults(&drawing);
        EXPECT_EQ(ms->appendKoDbEntity(content), Kova::eOk);
        content->close();
    }
    OxaAppStamp stamp;
    stamp.fileVersion = version;
    // The stamp has to be in the database before saveAs, as it travels inside the file.
    EXPECT_EQ(OxaAppStamp::write(&drawing, stamp), Kova::eOk);
    // The name depends on the version alone: version 6 gives v6.dwg. A second call with the same
    // directory and version uses the same path again.
    const std::wstring path = (dir / ("v" + std::to_string(version) + ".dwg")).wstring();
    EXPECT_EQ(drawing.saveAs(path.c_str()), Kova::eOk);
    return path;
}

TEST_F(ReactDrawingsTest, TheProductVersionOfADrawingFileIsReadOnOpenAndStampedOnSave)
{
    struct Case {
        std::uint16_t version;
        const wchar_t* printed; // the first message printed, or null for none
        bool future;
    };
    // Traced through the loop: 6 warns at first, is saved as current and reopens silently; 7 is
    // silent both times; 8 warns, keeps its 8 through the save and warns again.
    const Case cases[] = {
        {6, L"saved by an earlier version of the product.\n\n", false},
        {7, nullptr, false},
        {8, L"saved by a newer version of the product.\n\n", true},
    };
    const auto dir = tempDir("versions");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const std::wstring path = drawingOfVersion(dir, c.version, nullptr);
        // A script is made active so that a warning is printed instead of waiting for an answer in
        // a dialog while the file opens.
        kohost::setScriptActive(true);
        clearLog();
        ASSERT_EQ(kodocManager()->appContextOpenDocument(path.c_str()), Kova::eOk);
        kohost::setScriptActive(false);
        EXPECT_EQ(baseData()->m_fileVersion, c.version);
        EXPECT_EQ(Oxa::isDwgFutureVersion(db()), c.future);
        if (c.printed)
            EXPECT_TRUE(said(c.printed)) << kohost::toUtf8(log());
        else
            EXPECT_FALSE(said(L"version")) << kohost::toUtf8(log());

        // Saved by this product, the drawing is owned by this edition and of the current version,
        // unless it holds objects of a newer one.
        ASSERT_EQ(kodocManager()->saveDocument(curDoc()), Kova::eOk);
        // Read before the document closes and compared after reopening, which shows that the owner
        // was stored in the file and not just kept in memory.
        GUID owner{};
        kodbGetOwnerAppGuid(db(), owner);
        EXPECT_NE(owner, GUID_NULL);
        ASSERT_EQ(kodocManager()->closeDocument(curDoc()), Kova::eOk);
        kohost::setScriptActive(true);
        clearLog();
        ASSERT_EQ(kodocManager()->appContextOpenDocument(path.c_str()), Kova::eOk);
        kohost::setScriptActive(false);
        // Saving lifts an earlier drawing to the current version but must not lower a newer one,
        // or its objects would no longer be recognised as coming from a newer product.
        EXPECT_EQ(baseData()->m_fileVersion, c.future ? c.version : OxaDatabaseDataOxaBase::currentFileVersion);
        EXPECT_EQ(said(L"version"), c.future) << kohost::toUtf8(log());
        GUID reread{};
        kodbGetOwnerAppGuid(db(), reread);
        EXPECT_EQ(reread, owner);
        ASSERT_EQ(kodocManager()->closeDocument(curDoc()), Kova::eOk);
    }
}

TEST_F(ReactDrawingsTest, ADrawingOwnedByAnotherApplicationListsThisOneOnceAmongItsContributors)
{
    // An arbitrary id that only has to differ from the one this application writes.
    const GUID other = {0x1234, 0x5, 0x6, {1, 2, 3, 4, 5, 6, 7, 8}};
    kodbSetOwnerAppGuid(db(), other);
    const std::wstring path = (tempDir("owned") / "a.dwg").wstring();
    ASSERT_EQ(kodocManager()->saveDocument(curDoc(), path.c_str()), Kova::eOk);
    // Saved a second time on purpose: if each save added an entry, the list would now hold two.
    ASSERT_EQ(kodocManager()->saveDocument(curDoc(), path.c_str()), Kova::eOk);
    GUID owner{};
    kodbGetOwnerAppGuid(db(), owner);
    EXPECT_EQ(owner, other);
    std::vector<GUID> apps;
    ASSERT_EQ(kodbGetContributingApps(db(), apps), Kova::eOk);
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_NE(apps[0], other);
}

TEST_F(ReactDrawingsTest, ADamagedStampSaysNothingAboutTheDrawing)
{
    // The record is present but its text does not yield a version, which must count as having no
    // stamp rather than as some number.
    for (const wchar_t* bad : {L"seven", L""}) {
        resbuf* chain = koutBuildList(1, bad, 0);
        KoDbObjectId id;
        {
            KoDbObjectPointer<KoDbDictionary> nod(db()->namedObjectsDictionaryId(), KoDb::kForWrite);
            // The old record is removed first, so the dictionary holds only the damaged one under
            // this name.
            nod->remove(OxaAppStamp::kRecordName);
            auto* rec = new KoDbXrecord();
            ASSERT_EQ(rec->setFromRbChain(chain, db()), Kova::eOk);
            ASSERT_EQ(nod->setAt(OxaAppStamp::kRecordName, rec, id), Kova::eOk);
            rec->close();
        }
        // The chain belongs to the test and is freed once the record has taken over its values.
        koutRelRb(chain);
        OxaAppStamp stamp;
        // Preset to a value that the record does not contain, so an unchanged 3 proves that a
        // failed read leaves the caller's stamp untouched. The 5 below does the same for the
        // drawing's own version.
        stamp.fileVersion = 3;
        EXPECT_FALSE(OxaAppStamp::read(db(), stamp));
        EXPECT_EQ(stamp.fileVersion, 3);
        baseData()->m_fileVersion = 5;
        baseData()->takeFileVersionFromStamp();
        EXPECT_EQ(baseData()->m_fileVersion, 5);
    }
    // Saving replaces it with a sound one.
    EXPECT_EQ(OxaAppStamp::stampFileVersion(db()), Kova::eOk);
    EXPECT_EQ(OxaAppStamp::of(db()).fileVersion, OxaDatabaseDataOxaBase::currentFileVersion);
}

// Objects of the product brought in from a drawing of another product version make the
// drawing one of mixed versions; plain objects carry no product version.
TEST_F(ReactDrawingsTest, InsertingProductObjectsOfAnotherVersionMarksTheDrawingMixed)
{
    const auto dir = tempDir("mixed");
    struct Case {
        const char* what;
        std::uint16_t version;
        bool wall;
        bool mixed;
    };
    // Only the combination of product objects and a differing version sets the mark. The first
    // case has the other version without a wall, the second a wall without the other version.
    const Case cases[] = {
        {"plain objects of an earlier version", 6, false, false},
        {"walls of the same version", 7, true, false},
        {"walls of an earlier version", 6, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KoDbEntity* content = c.wall ? static_cast<KoDbEntity*>(new OxaDbWall(KoGePoint3d(0, 0, 0),
                                                                             KoGePoint3d(4, 0, 0), 0.2, 2.5))
                                     : new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(4, 2, 0));
        const std::wstring path = drawingOfVersion(dir, c.version, content);
        // Built without default contents, because readDwgFile fills the database itself.
        KoDbDatabase source(false, true);
        ASSERT_EQ(source.readDwgFile(path.c_str()), Kova::eOk);
        // The reactor leaves the mark set after announcing it, so it has to be cleared here or one
        // case would decide the next.
        baseData()->m_mixedVersions = false;
        clearLog();
        answer({L""});
        ASSERT_EQ(db()->insert(KoGeMatrix3d::kIdentity, &source), Kova::eOk);
        EXPECT_EQ(baseData()->m_mixedVersions, c.mixed);
        EXPECT_EQ(said(L"Objects from a drawing of another version"), c.mixed) << kohost::toUtf8(log());
    }
}

} // namespace

namespace {

TEST_F(ReactDrawingsTest, AnOpenedDrawingTakesTheAnnotationScaleOfItsDrawingScale)
{
    KoDbDatabase drawing(true, true);
    OxaDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, &drawing), Kova::eOk);
    setup->setDwgScale(50.0);
    // Closed before saving, since the object was opened for write and its new scale has to be part
    // of the file.
    setup->close();
    const std::wstring path = (tempDir("scale") / "plan.dwg").wstring();
    ASSERT_EQ(drawing.saveAs(path.c_str()), Kova::eOk);

    ASSERT_EQ(kodocManager()->appContextOpenDocument(path.c_str()), Kova::eOk);
    // The scale is handed out as an object of its own, which the caller has to delete.
    std::unique_ptr<KoDbAnnotationScale> current(db()->cannoscale());
    ASSERT_NE(current, nullptr);
    double paper = 0, units = 0;
    current->getPaperUnits(paper);
    current->getDrawingUnits(units);
    // Only the ratio matters: one paper unit to 50 drawing units gives 50, as would any other pair
    // in that proportion.
    EXPECT_DOUBLE_EQ(units / paper, 50.0);
}


TEST_F(ReactDrawingsTest, ContributorsWithoutADrawingSayNoDrawing)
{
    std::vector<GUID> apps;
    // A null database is reported through the status, and with the same code for reading the list
    // as for adding to it.
    EXPECT_EQ(kodbGetContributingApps(nullptr, apps), Kova::eExplodeBeforeTransform);
    EXPECT_EQ(kodbSetContributingApp(nullptr, GUID{}), Kova::eExplodeBeforeTransform);
}

} // namespace
