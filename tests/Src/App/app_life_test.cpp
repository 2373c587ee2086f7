// The application's start and end: what it puts into the host and the base library, and
// that the end takes all of it back.
#include "AppSession.h"

#include "App/OxaAppEditorServicesKova.h"
#include "App/OxaBaseEditorReactor.h"
#include "App/OxaCorePreferences.h"
#include "App/OxaCoreServices.h"
#include "App/OxaStyleRegister.h"
#include "Cmd/OxaEdUiContext.h"
#include "OxaAppEditorServices.h"
#include "OxaBaseServices.h"
#include "OxaDbEntity.h"
#include "OxaDbMvBlock.h"
#include "OxaDbProfileDef.h"
#include "OxaGripManager.h"
#include "OxaImpLayerKeyStyle.h"
#include "OxaObjCategoryRegister.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbEntity.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/entities/KoDbLine.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdConstrBarVisibilityPE.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoEdUIContext.h"
#include "ed/KoEditor.h"
#include "ed/select/KoEdInputPointManager.h"
#include "rx/KoRxDynamicLinker.h"
#include "rx/KoRxSystem.h"

namespace {

// Visits the editor's whole reactor list, so the host's own reactors are counted as well. The
// number means something only when compared with one taken at another moment.
int editorReactorCount()
{
    int n = 0;
    koedEditor()->forEachReactor([&n](KoEditorReactor*) { ++n; });
    return n;
}

// What a start leaves in the host, as counts and flags, so that two states compare.
struct Footprint {
    // All the flags are false while nothing is in place, so a footprint taken before the start can
    // be checked by joining flags with "or", and one taken while running by joining them with
    // "and".
    bool hub, editorServices, commandGroup, contextMenu, keyingHooks, constrBarPE, dialogParams;
    int editorReactors;
    size_t gripFactories;

    // Reads the host's registries afresh on each call and can run before the start, while running
    // and after the end. Nothing is cached between calls, so two results differ only where the
    // host's state differs.
    static Footprint take()
    {
        KoRxDictionary* services = korxServiceDictionary();
        // The base service is null while the module is not running, so the grip count below tests
        // this pointer, and then the grip manager, and falls back to 0 instead of dereferencing
        // null.
        OxaBaseServices* base = OxaBaseServices::service();
        const std::vector<std::wstring> groups = koedCommandStack()->groupNames();
        return Footprint{services->has(L"OxaCoreServices"),
                         services->has(OxaAppEditorServices::serviceName()),
                         std::find(groups.begin(), groups.end(), L"OxaCore70") != groups.end(),
                         !kohost::objectContextMenusFor(KoDbEntity::desc()).empty(),
                         OxaImpLayerKeyStyle::initKeyingFunction() != nullptr,
                         OxaDbEntity::desc()->getX(koedConstrBarVisibilityPE::desc()) != nullptr,
                         korxClassDictionary()->has(L"OxaUiDlgGenericDefIdParams"),
                         editorReactorCount(),
                         base && base->gripManager() ? base->gripManager()->gripClassFactories().size() : 0};
    }
    // The defaulted comparison covers every member in turn. A new field therefore joins all the
    // before-and-after checks by itself, as long as take() fills it in the declared order.
    bool operator==(const Footprint&) const = default;
};

class AppLifeTest : public AppSession {};

// Walks through one full life in a fixed order: state before, start, repeated start, end, refused
// restart. The later steps depend on the earlier ones, because the hub can be made just once per
// run of the module.
TEST_F(AppLifeTest, StartPutsTheModuleIntoTheHostAndEndTakesItBack)
{
    // The host's input-point area adds an editor reactor of its own when a document's manager is
    // first asked for (the document data's input reactor asks): that one belongs to the host.
    doc()->inputPointManager();
    // Has to come after the input-point manager was asked for. Taken earlier, it would lack the
    // host's reactor, and the comparison after end() would then differ by one reactor that the
    // module never added.
    const Footprint before = Footprint::take();
    // The flags are joined with "or", so a single one that is already set fails the check and
    // shows that something was left over from outside this test.
    EXPECT_FALSE(before.hub || before.commandGroup || before.contextMenu || before.keyingHooks || before.constrBarPE ||
                 before.dialogParams);
    // The same call with the same argument gives true after the start. False here shows that the
    // later answer comes from what the start read and not from the argument.
    EXPECT_FALSE(OxaCorePreferences::useCommonPositionForSimilarDialogs(false));

    ASSERT_EQ(start(), KoRx::kRetOK);
    OxaCoreServices* hub = OxaCoreServices::service();
    ASSERT_NE(hub, nullptr);
    KoRxDictionary* services = korxServiceDictionary();
    // The dictionary hands out KoRxObject pointers, so the hub is converted to that base before
    // the two addresses are compared.
    EXPECT_EQ(services->at(L"OxaCoreServices"), static_cast<KoRxObject*>(hub));
    EXPECT_EQ(services->at(OxaAppEditorServices::serviceName()),
              static_cast<KoRxObject*>(hub->editorServices()));
    EXPECT_EQ(hub->dependencyCount(), 1);
    // The base library's code reaches the module's editor services.
    EXPECT_EQ(OxaBaseServices::service()->editorServices(), hub->editorServices());
    EXPECT_NE(hub->cmdMgr(), nullptr);
    EXPECT_TRUE(koedEditor()->hasReactor(hub->editorReactor()));
    EXPECT_EQ(hub->getEPackageMgr(), nullptr);

    std::vector<KoEdUIContext*> menus = kohost::objectContextMenusFor(KoDbEntity::desc());
    // A fatal check, because the next line indexes the first menu and must not run on an empty
    // list.
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], app()->contextMenu());

    const Footprint running = Footprint::take();
    EXPECT_TRUE(running.hub && running.editorServices && running.commandGroup && running.keyingHooks && running.constrBarPE &&
                running.dialogParams);
    // The dialog-position preferences were read into their caches (no registry values: true).
    EXPECT_TRUE(OxaCorePreferences::useCommonPositionForSimilarDialogs(false));
    EXPECT_TRUE(OxaCorePreferences::useCommonViewerPositionForSimilarDialogs(false));
    EXPECT_EQ(running.gripFactories, 2u);
    // Compared as "more than before" and not as an exact number, so the start may add several
    // editor reactors without this line having to name them.
    EXPECT_GT(running.editorReactors, before.editorReactors);

    // A second start message while started changes nothing.
    EXPECT_EQ(start(), KoRx::kRetOK);
    // Equal footprints show that the repeated start did not double the editor reactors or the two
    // grip factories. The dependency count staying at 1 shows the same for the hub.
    EXPECT_EQ(Footprint::take(), running);
    EXPECT_EQ(hub->dependencyCount(), 1);

    end();
    EXPECT_EQ(OxaCoreServices::service(), nullptr);
    // The application object itself outlives end() and can still be asked. It has let go of its
    // menu, so callers must be ready for null here.
    EXPECT_EQ(app()->contextMenu(), nullptr);
    // Checks the whole clean-up in one comparison: flags back to false, reactor count and grip
    // factory count back to their first values. Anything end() forgets to remove shows up here.
    EXPECT_EQ(Footprint::take(), before);
    EXPECT_FALSE(korxClassDictionary()->has(L"OxaDbEntityConstrBarVisibilityPE"));

    // The hub is not made again in this run of the module: a new start is refused and
    // leaves nothing behind.
    EXPECT_EQ(OxaCoreServices::registerService(app()), Kova::eOutOfMemory);
    // Goes through the same refusal as the direct call above, this time by the normal start path.
    // The failed start also has to undo the steps it had already taken, which the footprint and
    // the null base service below confirm.
    EXPECT_EQ(start(), KoRx::kRetError);
    EXPECT_FALSE(app()->isStarted());
    EXPECT_EQ(Footprint::take(), before);
    EXPECT_EQ(OxaBaseServices::service(), nullptr);
}

TEST_F(AppLifeTest, StyleKindsAndObjectCategories)
{
    OxaStyleRegister* styles = OxaStyleRegister::instance();
    // The register is a shared instance that may already hold kinds, so the test works relative to
    // this count. With 4 kinds present, the new ones would be at indices 4, 5 and 6.
    const int before = styles->count();
    ASSERT_EQ(start(), KoRx::kRetOK);
    // A fatal check, since the loop and the profile lookup below rely on exactly three entries
    // having been added at the end.
    ASSERT_EQ(styles->count(), before + 3);
    const wchar_t* const names[] = {L"OXA_MASKBLOCK_DEFS", L"OXA_MVBLOCK_DEFS", L"OXA_PROFILE_DEFS"};
    // The names are compared by position, so the order in which the start registers the three
    // kinds is part of what is tested.
    for (int i = 0; i < 3; ++i) {
        OxaStyleRegisterData* kind = nullptr;
        ASSERT_TRUE(styles->getItem(before + i, kind));
        EXPECT_STREQ(kind->dictName(), names[i]);
        EXPECT_FALSE(kind->hasStandard());
    }
    OxaStyleRegisterData* profile = nullptr;
    ASSERT_TRUE(styles->getItem(before + 2, profile));
    // The profile kind gives no object class, only the class of its dictionary entries. Code that
    // asks a kind for its object class must therefore accept null.
    EXPECT_EQ(profile->getObjectClass(), nullptr);
    EXPECT_EQ(profile->getEntryClass(), OxaDbProfileDef::desc());

    OxaObjCategoryRegister* categories = OxaObjCategoryRegister::instance();
    // The category is named by a string built from the module name and a number. The search result
    // differs from end() only when the class is listed, and other classes may be listed beside it.
    const std::vector<KoRxClass*> drawing = categories->objClasses(OxaRmCString(L"OxaCore70", 12036));
    EXPECT_NE(std::find(drawing.begin(), drawing.end(), KoDbLine::desc()), drawing.end());
    const std::vector<KoRxClass*> building = categories->objClasses(OxaRmCString(L"OxaCore70", 11854));
    EXPECT_NE(std::find(building.begin(), building.end(), OxaDbMvBlockRef::desc()), building.end());

    end();
    // The end takes out the three kinds again, so the shared register has the size it had before
    // the start.
    EXPECT_EQ(styles->count(), before);
}

TEST_F(AppLifeTest, GripColoursComeFromTheHostVariables)
{
    // Both variables are set before start(), so the grip manager has to pick their values up from
    // the host. The values differ, 5 and 6, so that a mix-up of hover and hot would be noticed.
    resbuf hover{};
    hover.restype = 5003;
    hover.resval.rint = 5;
    ASSERT_EQ(koedSetVar(L"GRIPHOVER", &hover), KoRes::kNorm);
    resbuf hot{};
    hot.restype = 5003;
    hot.resval.rint = 6;
    ASSERT_EQ(koedSetVar(L"GRIPHOT", &hot), KoRes::kNorm);

    ASSERT_EQ(start(), KoRx::kRetOK);
    OxaGripManager* grips = OxaBaseServices::service()->gripManager();
    EXPECT_EQ(grips->hoverGripColor(), 5);
    EXPECT_EQ(grips->hotGripColor(), 6);
}

TEST_F(AppLifeTest, RequiredModulesAndNames)
{
    // Each kind of module goes into an array of its own. The size of each array is checked fatally
    // before it is indexed.
    OxaRmCStringArray required, nonOxa, delayed;
    app()->getRequiredModules(required);
    app()->getRequiredNonOxaModules(nonOxa);
    app()->getRequiredNonOxaDelayLoadModules(delayed);
    ASSERT_EQ(required.GetSize(), 2);
    EXPECT_STREQ(required[0], L"OxaBase70");
    EXPECT_STREQ(required[1], L"OxaBaseEx70");
    ASSERT_EQ(nonOxa.GetSize(), 1);
    EXPECT_STREQ(nonOxa[0], L"QIM");
    ASSERT_EQ(delayed.GetSize(), 1);
    EXPECT_STREQ(delayed[0], L"OxaSolidModeler70");

    // These values are asked for without a start, so they have to be available from an application
    // that is not yet running.
    OxaRmCString regName, prefix;
    int reasons = 0;
    app()->getRegistryInfo(regName, reasons);
    app()->cmdIdPrefix(prefix);
    EXPECT_STREQ(regName, L"OXA");
    EXPECT_EQ(reasons, 12);
    EXPECT_STREQ(prefix, L"OXAID_");
    // Compares the text of the two keys and not their addresses, so the application may return the
    // host's string or a copy of it.
    EXPECT_STREQ(app()->regProdRootKey(true),
                 kodbHostApplicationServices()->getMachineRegistryProductRootKey());
}

} // namespace
