// A changed visual style of a viewport regenerates the drawing's add-on entities.
#include "ReactSession.h"

#include "App/OxaDatabaseDataOxaCore.h"
#include "App/OxaVisualStyleReactor.h"
#include "OxaDbColumn.h"
#include "OxaDbWall.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbViewportTable.h"
#include "db/KoDbXrecord.h"
#include "db/entities/KoDbViewport.h"
#include "ed/KoEdViewports.h"
#include "gs/KoGsManager.h"

#include <functional>
#include <map>

namespace {

// Counts, per add-on class, the regenerations that reach the drawing's graphics model.
struct RegenCounter : KoGsModelReactor {
    std::map<const KoRxClass*, int> byClass;
    bool onModified(KoGsModel*, KoGiDrawable* d, KoGiDrawable*) override
    {
        // Goes by isA(), the entity's own class, so walls and columns are counted apart.
        if (auto* ent = OxaDbEntity::cast(dynamic_cast<KoRxObject*>(d)))
            ++byClass[ent->isA()];
        return true;
    }
    // A class that was never regenerated has no entry, and at() would throw for it, so the entry
    // is looked for first and 0 stands for none.
    int of(const KoRxClass* cls) const { return byClass.count(cls) ? byClass.at(cls) : 0; }
};

// Gives each test a drawing with a wall and a column, two ids to use as visual styles, and the id
// of the current viewport record. Styles are changed through change and setRecordStyle, and
// counter then tells which classes were regenerated.
class ReactStylesTest : public ReactSession {
protected:
    void SetUp() override
    {
        ReactSession::SetUp();
        if (HasFatalFailure())
            return;
        appendEntity(db()->modelSpaceId(), new OxaDbWall({0, 0, 0}, {5, 0, 0}, 0.3, 3));
        // A second class lets a test exclude columns and still see the walls follow.
        appendEntity(db()->modelSpaceId(), new OxaDbColumn({8, 0, 0}, 1, 1, 3));
        KoDbDictionary* nod = nullptr;
        ASSERT_EQ(db()->getNamedObjectsDictionary(nod, KoDb::kForWrite), Kova::eOk);
        // Plain records serve as styles, since the tests need only two ids that differ. setAt
        // writes each id through the pointer into its member.
        for (auto [key, id] : {std::pair{L"PROBE_STYLE_A", &shaded}, std::pair{L"PROBE_STYLE_B", &wire}}) {
            auto* rec = new KoDbXrecord();
            ASSERT_EQ(nod->setAt(key, rec, *id), Kova::eOk);
            rec->close();
        }
        nod->close();
        record = kodbGetCurVportTableRecordId(db());
        ASSERT_FALSE(record.isNull());
        model = kogsGetGsManager()->modelOf(db(), true);
        // Registered after the entities are appended, so the counts start at 0 for the tests.
        model->addModelReactor(&counter);
    }
    void TearDown() override
    {
        if (kogsGetGsManager()->gsKernel()->owns(model))
            model->removeModelReactor(&counter);
        ReactSession::TearDown();
    }

    // T cannot be deduced from a lambda, so callers name it. The opened object is released when
    // this function returns, so a check after the call sees the change completed.
    template <class T> void change(const KoDbObjectId& id, const std::function<void(T*)>& edit)
    {
        KoDbObjectPointer<T> open(id, KoDb::kForWrite);
        ASSERT_EQ(open.openStatus(), Kova::eOk);
        edit(open.object());
    }
    void setRecordStyle(const KoDbObjectId& style)
    {
        change<KoDbViewportTableRecord>(record, [&](KoDbViewportTableRecord* r) { r->setVisualStyle(style); });
    }
    OxaVisualStyleReactor* reactor() { return hub->getDatabaseData(db())->visualStyleReactor(); }

    KoDbObjectId shaded, wire, record;
    KoGsModel* model = nullptr;
    RegenCounter counter;
};

TEST_F(ReactStylesTest, AChangedStyleRegeneratesTheAddOnEntitiesButTheExcludedClasses)
{
    setRecordStyle(shaded);
    EXPECT_EQ(counter.of(OxaDbWall::desc()), 1) << "from the default style to a named one";
    EXPECT_EQ(counter.of(OxaDbColumn::desc()), 1);
    // Nothing may stay recorded once a change has been dealt with.
    EXPECT_FALSE(reactor()->hasRecordedStyle());

    // The exclusion counts from here on: the column keeps the 1 of the first change, while the
    // wall goes on to 2.
    ASSERT_EQ(hub->getDatabaseData(db())->addDisallowedEntityTypeForVisualStyleReactor(OxaDbColumn::desc(), false),
              Kova::eOk);
    auto* vp = new KoDbViewport;
    vp->setDatabaseDefaults(db());
    const KoDbObjectId viewport = appendEntity(db()->paperSpaceId(), vp);
    change<KoDbViewport>(viewport, [&](KoDbViewport* v) { v->setVisualStyle(wire); });
    EXPECT_EQ(counter.of(OxaDbWall::desc()), 2) << "a viewport entity counts as well";
    EXPECT_EQ(counter.of(OxaDbColumn::desc()), 1) << "excluded";
}

TEST_F(ReactStylesTest, NothingIsRegeneratedWithoutARealChangeOrDuringUndo)
{
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    // The cases share one drawing, so their order matters. The null id is "the same style" only
    // because no earlier case has set one. After that the styles go wire, shaded, wire, so each of
    // the last three cases really changes the style and only the flag holds the regeneration back.
    const Case cases[] = {
        {"the size changes only",
         [this] { change<KoDbViewportTableRecord>(record, [](KoDbViewportTableRecord* r) { r->setHeight(42); }); }},
        {"the same style again", [this] { setRecordStyle(KoDbObjectId()); }},
        {"undo",
         [this] {
             data()->m_undoActive = true;
             setRecordStyle(wire);
             // Checked while the flag is still set, to show that the style is not recorded in the
             // first place rather than dropped later.
             EXPECT_FALSE(reactor()->hasRecordedStyle()) << "nothing is recorded";
             data()->m_undoActive = false;
         }},
        {"a recovery",
         [this] {
             baseData()->setRecoverActive(true);
             setRecordStyle(shaded);
             baseData()->setRecoverActive(false);
         }},
        {"a bulk rebuild",
         [this] {
             baseData()->m_conversionActive = true;
             setRecordStyle(wire);
             baseData()->m_conversionActive = false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        // The count is never reset, so 0 here also covers the cases before this one.
        EXPECT_EQ(counter.of(OxaDbWall::desc()), 0);
        EXPECT_FALSE(reactor()->hasRecordedStyle());
    }
}

TEST_F(ReactStylesTest, TheRecordKeepsItsStyleInTheFile)
{
    setRecordStyle(shaded);
    const std::filesystem::path file = tempDir("styles") / "styled.dwg";
    ASSERT_EQ(db()->saveAs(file.wstring().c_str()), Kova::eOk);
    auto copy = std::make_unique<KoDbDatabase>(false, true);
    ASSERT_EQ(copy->readDwgFile(file.wstring().c_str()), Kova::eOk);
    KoDbObjectPointer<KoDbViewportTableRecord> read(kodbGetCurVportTableRecordId(copy.get()), KoDb::kForRead);
    ASSERT_EQ(read.openStatus(), Kova::eOk);
    // Handles are compared because an object id belongs to one open database, while the handle is
    // saved with the object.
    EXPECT_EQ(read->visualStyle().handle(), shaded.handle());
}

} // namespace
