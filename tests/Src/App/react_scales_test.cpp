// Annotation scales switch the display configuration that the drawing setup maps to them.
#include "ReactSession.h"

#include "App/OxaAnnoScaleReactor.h"
#include "OxaAppEditorServices.h"
#include "OxaDbDispProps.h"
#include "OxaDispComp.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaDbWall.h"
#include "OxaDispRepMgr.h"
#include "db/KoDbAnnotationScale.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbViewport.h"
#include "gs/KoGsManager.h"

#include <memory>
#include <string>

namespace {

// Counts the changes of add-on entities that reach the drawing's graphics model.
struct RegenCounter : KoGsModelReactor {
    // Starts at 0 when the counter is made and is never reset, so a test that runs several cases
    // reads the sum over all of them so far.
    int regenerated = 0;
    bool onModified(KoGsModel*, KoGiDrawable* d, KoGiDrawable*) override
    {
        // A drawable of another class adds 0, so a viewport or plain entity modified in the same
        // step does not disturb the number a test expects.
        regenerated += OxaDbEntity::cast(dynamic_cast<KoRxObject*>(d)) ? 1 : 0;
        return true;
    }
};

// Gives each test a drawing with one wall, two scale mappings and a property object with an
// annotative hatch. A test changes the scale through setScale and reads the effect from
// defaultConfig, counter and hatchScale.
class ReactScalesTest : public ReactSession {
protected:
    void SetUp() override
    {
        ReactSession::SetUp();
        // An ASSERT in the base set-up leaves only that function, so its failure has to be checked
        // here before the drawing is used.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(OxaDictDispRepConfig::createStandardConfigs(db()), Kova::eOk);
        OxaDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db()), Kova::eOk);
        setup->setScaleConfig(L"1:50", L"Plan");
        // Gives 1:20 an entry whose configuration does not exist, unlike 1:10, which has no entry
        // at all.
        setup->setScaleConfig(L"1:20", L"Nowhere");
        setup->close();
        appendEntity(db()->modelSpaceId(), new OxaDbWall({0, 0, 0}, {5, 0, 0}, 0.3, 3));
        hatch = new OxaDispCompHatch();
        hatch->setPatternScale(2.0);
        // Pattern and displayed scale start equal, a factor of 1. Following 1:50 makes the
        // displayed one 2.0 * 50 = 100.0, while 2.0 means that nothing was refreshed.
        hatch->setDisplayedScale(2.0);
        hatch->setIsAnnotative(true);
        auto* props = new OxaDbDispProps();
        ASSERT_EQ(props->addDisplayComponent(L"Hatch", hatch), Kova::eOk);
        ASSERT_EQ(props->addDisplayComponent(L"Outline", new OxaDispComp()), Kova::eOk);
        KoDbDictionary* nod = nullptr;
        ASSERT_EQ(db()->getNamedObjectsDictionary(nod, KoDb::kForWrite), Kova::eOk);
        // setAt fills propsId, by which hatchScale opens the object again. The hatch itself is
        // reached through the raw pointer kept above, which the fixture never deletes.
        ASSERT_EQ(nod->setAt(L"PROBE_PROPS", props, propsId), Kova::eOk);
        props->close();
        nod->close();
        model = kogsGetGsManager()->modelOf(db(), true);
        // Registered last, so that the wall and the dictionary entry added above are not counted.
        model->addModelReactor(&counter);
        // The command looks up inside each time it runs, so setScale can give it another body
        // before each call.
        defineCommand(L"PROBESCALE", [this] { inside(); });
    }
    void TearDown() override
    {
        // The model may be gone together with its drawing, so the pointer is used only while the
        // kernel still owns it. The counter is a member of the fixture and must not stay
        // registered beyond it.
        if (kogsGetGsManager()->gsKernel()->owns(model))
            model->removeModelReactor(&counter);
        ReactSession::TearDown();
    }

    // Scans the drawing's configuration records for the id. An id that is not listed gives an
    // empty name, which equals none of the expected ones.
    std::wstring configName(const KoDbObjectId& id)
    {
        OxaStrObjIdList list;
        OxaDictDispRepConfig(db(), true).getRecordList(list);
        for (int i = 0; i < list.count(); ++i)
            if (list.idAt(i) == id)
                return list.nameAt(i);
        return L"";
    }
    std::wstring defaultConfig() { return configName(baseData()->dispRepMgr()->defaultViewConfigId()); }
    double hatchScale()
    {
        KoDbObjectPointer<OxaDbDispProps> props(propsId, KoDb::kForRead);
        return hatch->displayedScale();
    }
    // Sets the drawing's scale, inside a command (which holds the write lock) unless told not to.
    void setScale(const wchar_t* name, bool inCommand = true, std::function<void()> before = {})
    {
        // Captured by value because inside keeps a copy after setScale has returned. For name only
        // the pointer is copied, so callers have to pass text that lives on, as the literals here
        // do.
        auto body = [this, name, before] {
            // Runs within the command and ahead of the change, so the state it sets is in force
            // when the scale is set.
            if (before)
                before();
            // The two numbers are 1 whatever the name says, so the 50 behind the expected hatch
            // scale of 100.0 cannot come from them.
            KoDbAnnotationScale scale(name, 1, 1);
            ASSERT_EQ(db()->setCannoscale(&scale), Kova::eOk);
        };
        // Called directly, the body runs without the write lock that the command would hold.
        if (!inCommand)
            return body();
        inside = body;
        koedCommand(KoRt::kStr, L"PROBESCALE", 0);
    }

    OxaDispCompHatch* hatch = nullptr;
    KoDbObjectId propsId;
    KoGsModel* model = nullptr;
    RegenCounter counter;
    std::function<void()> inside;
};

TEST_F(ReactScalesTest, AMappedScaleSetsTheDefaultConfigurationAndRefreshesTheObjects)
{
    ASSERT_EQ(defaultConfig(), L"Standard");
    setScale(L"1:50");
    EXPECT_EQ(defaultConfig(), L"Plan");
    EXPECT_EQ(counter.regenerated, 1) << "the wall is regenerated";
    EXPECT_DOUBLE_EQ(hatchScale(), 100.0) << "the annotative pattern follows 1:50";
}

TEST_F(ReactScalesTest, NothingChangesWhenTheScaleCannotOrMustNotBeFollowed)
{
    // Apart from the first two cases all use 1:50, which the test above shows to switch to Plan.
    // An unchanged result is therefore due to the lock or to the state that before sets.
    struct Case {
        const char* what;
        const wchar_t* scale;
        bool inCommand;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"a scale without an entry", L"1:10", true, {}},
        {"a scale mapped to no configuration", L"1:20", true, {}},
        {"no write lock", L"1:50", false, {}},
        {"undo", L"1:50", true, [this] { data()->m_undoActive = true; }},
        {"redo", L"1:50", true, [this] { data()->m_redoActive = true; }},
        {"block edit", L"1:50", true, [this] { data()->m_beditActive = true; }},
        {"block close", L"1:50", true, [this] { data()->m_bcloseActive = true; }},
        {"place view", L"1:50", true, [this] { data()->m_placeViewActive = true; }},
        {"a recovery", L"1:50", true, [this] { baseData()->setRecoverActive(true); }},
        {"a bulk rebuild", L"1:50", true, [this] { baseData()->m_bulkRebuild = true; }},
        {"the drawing being read", L"1:50", true, [this] { baseData()->m_drawingOpened = true; }},
        {"the reactor disabled", L"1:50", true, [this] { hub->annoScaleReactor()->enable(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setScale(c.scale, c.inCommand, [this, &c] {
            if (c.before)
                c.before();
        });
        EXPECT_EQ(defaultConfig(), L"Standard");
        EXPECT_EQ(counter.regenerated, 0);
        EXPECT_DOUBLE_EQ(hatchScale(), 2.0);
        // Takes back whatever a case may have set, the reactor's switch included, so that no case
        // is held back by the state of an earlier one.
        data()->m_undoActive = data()->m_redoActive = data()->m_beditActive = data()->m_bcloseActive = false;
        data()->m_placeViewActive = false;
        baseData()->setRecoverActive(false);
        baseData()->m_bulkRebuild = baseData()->m_drawingOpened = false;
        hub->annoScaleReactor()->enable(true);
        // Leaves 1:50 again, so that the next case makes a real change of scale. SetUp gives 1:1
        // no entry, and the call is made outside a command.
        setScale(L"1:1", false);
    }
}

TEST_F(ReactScalesTest, AViewportScaleSetsTheConfigurationOfThatViewportOnly)
{
    auto* vp = new KoDbViewport;
    vp->setDatabaseDefaults(db());
    const KoDbObjectId viewport = appendEntity(db()->paperSpaceId(), vp);
    OxaDispRepMgr* mgr = baseData()->dispRepMgr();
    defineCommand(L"PROBEVPSCALE", [&] {
        KoDbObjectPointer<KoDbViewport> open(viewport, KoDb::kForWrite);
        ASSERT_EQ(open.openStatus(), Kova::eOk);
        KoDbAnnotationScale scale(L"1:50", 1, 50);
        ASSERT_EQ(open->setAnnotationScale(&scale), Kova::eOk);
    });
    koedCommand(KoRt::kStr, L"PROBEVPSCALE", 0);

    KoDbObjectId own;
    // The same 1:50 that moves the drawing's default in the first test must here move only what is
    // kept for this viewport.
    ASSERT_EQ(mgr->getViewConfigId(viewport, own), Kova::eOk);
    EXPECT_EQ(configName(own), L"Plan");
    EXPECT_EQ(defaultConfig(), L"Standard");
    EXPECT_EQ(counter.regenerated, 1);
}

TEST_F(ReactScalesTest, TheMappingIsKeptWithTheDrawing)
{
    const std::filesystem::path file = tempDir("scales") / "mapped.dwg";
    ASSERT_EQ(db()->saveAs(file.wstring().c_str()), Kova::eOk);
    // A separate database is read from the file, so the mapping found in it can only have been
    // saved there.
    auto copy = std::make_unique<KoDbDatabase>(false, true);
    ASSERT_EQ(copy->readDwgFile(file.wstring().c_str()), Kova::eOk);
    OxaDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForRead, copy.get()), Kova::eOk);
    // The entry that names no configuration is expected too: the mapping is stored as written, not
    // reduced to what can be resolved.
    const std::map<std::wstring, std::wstring> expected{{L"1:20", L"Nowhere"}, {L"1:50", L"Plan"}};
    EXPECT_EQ(setup->scaleToConfigMapping(), expected);
    setup->close();
}

} // namespace

namespace {

// Reading the drawing in is over once the host has opened the file: the user's scale changes in it
// are followed like those of a new drawing.
TEST_F(ReactScalesTest, ADrawingOpenedFromAFileFollowsItsScales)
{
    const std::filesystem::path file = tempDir("opened") / "plan.dwg";
    ASSERT_EQ(db()->saveAs(file.wstring().c_str()), Kova::eOk);
    ASSERT_EQ(kodocManager()->appContextOpenDocument(file.wstring().c_str()), Kova::eOk);
    ASSERT_EQ(std::wstring(curDoc()->fileName()), file.wstring());
    // Checked before the scale changes, because a drawing still being read is one of the states in
    // which a change is not followed.
    EXPECT_FALSE(base->editorServices()->readingInDrawing(db()));
    // db() now means the opened drawing, while counter sits on the model of the one SetUp filled,
    // so this drawing needs a counter of its own.
    RegenCounter opened;
    KoGsModel* openedModel = kogsGetGsManager()->modelOf(db(), true);
    openedModel->addModelReactor(&opened);

    setScale(L"1:50");
    EXPECT_EQ(defaultConfig(), L"Plan");
    EXPECT_EQ(opened.regenerated, 1) << "the opened drawing's wall is regenerated";
    // opened is a local and has to leave the model before the test returns; TearDown removes only
    // the fixture's counter.
    openedModel->removeModelReactor(&opened);
}

} // namespace
