// Drawings of another file version of the product, opened or imported, and objects cloned in
// from one.
#include "ReactSession.h"

#include "App/OxaBaseEditorReactor.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "KoText.h"
#include "OxaAssert.h"
#include "ed/KoEdCommandLine.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbIdMapping.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbLine.h"
#include "ge/KoGeMatrix3d.h"
#include "win/CWnd.h"

#include <functional>
#include <memory>

#include <string>

namespace {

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
    kohost::setScriptActive(true);
    clearLog();
    hub->editorReactor()->dxfInComplete(db());
    kohost::setScriptActive(false);
    const std::wstring expected =
        L"This drawing was saved by an earlier version of the product.\n\n"
        L"Objects of the earlier version are brought up to date when they are changed.\n"
        L"Saving the drawing writes the current file version.\n";
    EXPECT_NE(log().find(expected), std::wstring::npos) << kohost::toUtf8(log());
    EXPECT_TRUE(hub->getDatabaseData(db())->m_dxfInHandled);
}

TEST_F(ReactDrawingsTest, OnlyTheDocumentsOwnDrawingIsWarnedOfOnOpen)
{
    KoDbDatabase other(true, true);
    OxaDatabaseDataOxaBase* otherBase = base->getDatabaseData(&other);
    ASSERT_NE(otherBase, nullptr);
    otherBase->m_fileVersion = 9;
    clearLog();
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
    for (const Case& c : {Case{KoDb::kDcInsert, true}, Case{KoDb::kDcXrefBind, true},
                          Case{KoDb::kDcWblock, false}, Case{KoDb::kDcObjects, false}}) {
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
    std::unique_ptr<KoDbDatabase> written;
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
    CWnd dragging;
    ASSERT_TRUE(dragging.CreateEx(WS_VISIBLE));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        baseData()->m_mixedVersions = c.mixed;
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
        OxaAssertSuspend scoped;
        EXPECT_FALSE(OXA_ASSERT(1 + 1 == 3));
    }
    clearLog();
    EXPECT_FALSE(OXA_ASSERT(1 + 1 == 3));
    EXPECT_TRUE(said(L"Assertion failed: 1 + 1 == 3")) << "a scope's suspension ends with it";

    ASSERT_TRUE(kohost::requestQuit());
    clearLog();
    EXPECT_TRUE(OXA_ASSERT(2 > 1));
    EXPECT_FALSE(OXA_ASSERT(1 + 1 == 3));
    EXPECT_TRUE(OxaAssert::isSuspended());
    EXPECT_FALSE(said(L"Assertion failed"));
}

} // namespace
