// Entry points to other modules' dialogs and the runtime classes of their parameters.
#include "App/OxaHostDialogs.h"
#include "HostSession.h"
#include "KoText.h"
#include "ap/IKovaBaseObject2.h"
#include "rx/KoRxDynamicLinker.h"
#include "rx/KoRxSystem.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Returns the entry points in a fixed order, so that two calls can be compared element by element.
// A new entry point must be added here, and the two counts of 44 below raised with it.
std::vector<KoApHostDialog*> allEntryPoints()
{
    return {
        KoApHostDialogkodbMakeDrawingPreview::instance(),
        KoApHostDialogkodbMakeXrefDrawingPreview::instance(),
        KoApHostDialogOxaDbMassElem::instance(),
        KoApHostDialogOxaDisplayTabNotificationManager::instance(),
        KoApHostDialogOxaExtrudeLinework::instance(),
        KoApHostDialogOxaIconBitmapLoadIcon::instance(),
        KoApHostDialogOxaPolygonStyleEditor::instance(),
        KoApHostDialogOxaStreamBitmapFilledGetHandle::instance(),
        KoApHostDialogOxaToolBaseApplyProperty::instance(),
        KoApHostDialogOxaToolBaseMethods::instance(),
        KoApHostDialogOxaToolScheduleTagGetValue::instance(),
        KoApHostDialogOxaToolUtilsGetActiveToolScaleList::instance(),
        KoApHostDialogOxaToolUtilsGetActiveToolSelectedScale::instance(),
        KoApHostDialogOxaToolUtilsIsToolActive::instance(),
        KoApHostDialogOxaToolUtilsMacroReplace::instance(),
        KoApHostDialogOxaUiCmdLayoutCurveSetLayoutCurve::instance(),
        KoApHostDialogOxaUiCmdRedirectObsolete::instance(),
        KoApHostDialogOxaUiDlgGenerateSection::instance(),
        KoApHostDialogOxaUiDlgGenericDefId::instance(),
        KoApHostDialogOxaUiDlgHatchOverrideEdit::instance(),
        KoApHostDialogOxaUiDlgMaskBlockDefDict::instance(),
        KoApHostDialogOxaUiDlgMaskBlockWSHT::instance(),
        KoApHostDialogOxaUiDlgMaterialDefDict::instance(),
        KoApHostDialogOxaUiDlgMvBlockDefDict::instance(),
        KoApHostDialogOxaUiDlgNapkinSketch::instance(),
        KoApHostDialogOxaUiDlgProfileDefDict::instance(),
        KoApHostDialogOxaUiDlgProgressCancel::instance(),
        KoApHostDialogOxaUiDlgPropertyDataExt::instance(),
        KoApHostDialogOxaUiDlgPropertySetDefDict::instance(),
        KoApHostDialogOxaUiDlgScheduleDataFormatDict::instance(),
        KoApHostDialogOxaUiDlgScheduleRenumber::instance(),
        KoApHostDialogOxaUiDlgSelectView::instance(),
        KoApHostDialogOxaUiDlgSymbolName::instance(),
        KoApHostDialogOxaUiPromptElevationLabelModify::instance(),
        KoApHostDialogOxaUiPromptGenericBlockModify::instance(),
        KoApHostDialogOxaUiPromptLayoutGrid2dModify::instance(),
        KoApHostDialogOxaUiPromptLayoutGrid3dModify::instance(),
        KoApHostDialogOxaUiPromptPolygonModify::instance(),
        KoApHostDialogOxaUiPropertiesPalette::instance(),
        KoApHostDialogOxaUiShowInforBalloon::instance(),
        KoApHostDialogOxaUiTaskDialog::instance(),
        KoApHostDialogOxaUiWshtBrowsePropertyData::instance(),
        KoApHostDialogOxaUiWshtEditScheduleData::instance(),
        KoApHostDialogOxaUiWshtTagWizard::instance(),
    };
}

using HostDialogs = HostSession;

TEST_F(HostDialogs, EveryEntryPointIsOneObjectAndUnavailableUntilBound)
{
    const std::vector<KoApHostDialog*> first = allEntryPoints();
    // The second call builds a new vector, so equality means that each instance() returned the
    // same address both times.
    EXPECT_EQ(allEntryPoints(), first);
    // A set drops repeated pointers: if two entry points shared one object, the size would be 43.
    EXPECT_EQ(std::set<KoApHostDialog*>(first.begin(), first.end()).size(), 44u);
    std::set<KoApHostDialogImp*> imps;
    for (KoApHostDialog* e : first) {
        ASSERT_NE(e, nullptr);
        imps.insert(e->imp());
        EXPECT_FALSE(e->isAvailable());
        // Without a binding the call reports its status before it could use the parameters, so
        // even null is accepted here.
        EXPECT_EQ(e->showDialog(nullptr), Kova::eNotApplicable);
    }
    EXPECT_EQ(imps.size(), 44u) << "each entry point has its own binding";
}

// Shared through a global because a binding takes a plain function, which cannot carry state of
// its own.
KoApHostDialogParams* g_seen = nullptr;
// Stands in for another module's dialog. It notes the pointer before it checks the type, so
// refused parameters are noted too. Parameters of a different class, or null, make the cast fail
// and give eInvalidInput.
Kova::ErrorStatus editScheduleData(KoApHostDialogParams* params)
{
    g_seen = params;
    auto* p = OxaUiWshtEditScheduleDataArrayParams::cast(params);
    if (!p)
        return Kova::eInvalidInput;
    // Writes into the caller's own object. One appended id is enough to show that the parameters
    // were passed on without being copied.
    p->ids().append(KoDbObjectId());
    return Kova::eOk;
}

TEST_F(HostDialogs, ABoundImplementationIsAvailableAndRunsWithTheCallersParameters)
{
    // The cast in the bound function works with runtime classes, so these have to be registered
    // before any dialog is run.
    oxaInitHostDialogParamClasses();
    KoApHostDialog* entry = KoApHostDialogOxaUiWshtEditScheduleData::instance();
    ASSERT_TRUE(koapBindHostDialog(entry, &editScheduleData));
    EXPECT_TRUE(entry->isAvailable());
    // Binding one entry point leaves its neighbours alone, since each has a binding object of its
    // own.
    EXPECT_FALSE(KoApHostDialogOxaUiWshtTagWizard::instance()->isAvailable());

    OxaUiWshtEditScheduleDataArrayParams params(static_cast<OxaCoreUiScheduleDataUtils::EditState>(1));
    EXPECT_EQ(entry->showDialog(&params), Kova::eOk);
    // The very same address arrives in the implementation, so results written there are visible to
    // the caller after the call.
    EXPECT_EQ(g_seen, &params);
    EXPECT_EQ(params.ids().length(), 1) << "results come back in the parameter object";
    EXPECT_EQ(params.editState(), 1);
    OxaUiWshtTagWizardParams other(OxaRmCString(L"x"));
    // The entry point does not check the parameter type itself. The refusal comes from the
    // implementation, and its status is handed back unchanged.
    EXPECT_EQ(entry->showDialog(&other), Kova::eInvalidInput);

    // Binding null takes the implementation away, and the entry point then answers as it did
    // before it was first bound.
    ASSERT_TRUE(koapBindHostDialog(entry, nullptr));
    EXPECT_FALSE(entry->isAvailable());
    EXPECT_EQ(entry->showDialog(&params), Kova::eNotApplicable);
}

TEST_F(HostDialogs, BindingsEndWithTheirHost)
{
    KoApHostDialog* entry = KoApHostDialogOxaUiDlgSymbolName::instance();
    ASSERT_TRUE(koapBindHostDialog(entry, &editScheduleData));
    // Ends the host and begins a new one by hand, within one test. SetUp() has to follow, because
    // the test framework calls TearDown() once more after the test body.
    TearDown();
    SetUp();
    // The entry point is the same object under the new host, so callers may keep its address, but
    // they must not assume that it is still bound.
    EXPECT_EQ(KoApHostDialogOxaUiDlgSymbolName::instance(), entry);
    EXPECT_FALSE(entry->isAvailable());
}

// One expected registration: a runtime class and its direct parent, both by name, so that the
// table needs no access to the classes themselves.
struct ParamClass {
    const wchar_t* name;
    const wchar_t* parent;
};
// Parents stand before the classes derived from them. Five rows have another row as parent, for
// example OxaUiWshtEditScheduleDataContainerParams2, whose chain runs through two other rows
// before it reaches KoApHostDialogParams. The number of rows is repeated as 45 in the registration
// test, so both have to change together.
const ParamClass kParamClasses[] = {
    {L"OxaUiDlgGenericDefIdParams", L"KoApHostDialogParams"},
    {L"kodbMakeDrawingPreviewParams", L"KoApHostDialogParams"},
    {L"kodbMakeXrefDrawingPreviewParams", L"kodbMakeDrawingPreviewParams"},
    {L"OxaUiDlgPropertySetDefDictParams", L"KoApHostDialogParams"},
    {L"OxaUiDlgScheduleDataFormatDictParams", L"KoApHostDialogParams"},
    {L"OxaUiWshtEditScheduleDataParams", L"KoApHostDialogParams"},
    {L"OxaUiWshtEditScheduleDataContainerParams", L"OxaUiWshtEditScheduleDataParams"},
    {L"OxaUiWshtEditScheduleDataArrayParams", L"OxaUiWshtEditScheduleDataParams"},
    {L"OxaUiWshtEditScheduleDataContainerParams2", L"OxaUiWshtEditScheduleDataContainerParams"},
    {L"OxaUiDlgScheduleRenumberParams", L"KoApHostDialogParams"},
    {L"OxaUiDlgPropertyDataExtParams", L"KoApHostDialogParams"},
    {L"OxaUiWshtTagWizardParams", L"KoApHostDialogParams"},
    {L"OxaToolScheduleTagGetValueParams", L"KoApHostDialogParams"},
    {L"OxaUiPromptPolygonModifyParams", L"KoApHostDialogParams"},
    {L"OxaUiDlgSymbolNameParams", L"KoApHostDialogParams"},
    {L"OxaUiPropertiesPaletteParams", L"KoApHostDialogParams"},
    {L"OxaUiDlgMvBlockDefDictParams", L"KoApHostDialogParams"},
    {L"OxaUiDlgProfileDefDictParams", L"KoApHostDialogParams"},
    {L"OxaUiPromptGenericBlockModifyParams", L"KoApHostDialogParams"},
    {L"OxaUiPromptElevationLabelModifyParams", L"KoApHostDialogParams"},
    {L"OxaUiDlgSelectViewParams", L"KoApHostDialogParams"},
    {L"OxaUiDlgMaskBlockDefDictParams", L"KoApHostDialogParams"},
    {L"OxaUiPromptLayoutGrid2dModifyParams", L"KoApHostDialogParams"},
    {L"OxaUiPromptLayoutGrid3dModifyParams", L"KoApHostDialogParams"},
    {L"OxaUiCmdLayoutCurveSetLayoutCurveParams", L"KoApHostDialogParams"},
    {L"OxaUiDlgProgressCancelParams", L"KoApHostDialogParams"},
    {L"OxaUiDlgGenerateSectionParams", L"KoApHostDialogParams"},
    {L"OxaUiDlgMaterialDefDictParams", L"KoApHostDialogParams"},
    {L"OxaUiDlgHatchOverrideEditParams", L"KoApHostDialogParams"},
    {L"OxaDbMassElemParams", L"KoApHostDialogParams"},
    {L"OxaUiDlgNapkinSketchParams", L"KoApHostDialogParams"},
    {L"OxaUiShowInforBalloonParams", L"KoApHostDialogParams"},
    {L"OxaUiShowInforBalloonParams2", L"KoApHostDialogParams"},
    {L"OxaUiShowInforBalloonParams2Ex", L"OxaUiShowInforBalloonParams2"},
    {L"OxaUiCmdRedirectObsoleteParams", L"KoApHostDialogParams"},
    {L"OxaToolUtilsIsToolActiveParams", L"KoApHostDialogParams"},
    {L"OxaToolBaseMethodsParams", L"KoApHostDialogParams"},
    {L"OxaToolUtilsMacroReplaceParams", L"KoApHostDialogParams"},
    {L"OxaToolUtilsGetActiveToolSelectedScaleParams", L"KoApHostDialogParams"},
    {L"OxaToolUtilsGetActiveToolScaleListParams", L"KoApHostDialogParams"},
    {L"OxaIconBitmapLoadIconParams", L"KoApHostDialogParams"},
    {L"OxaToolBaseApplyPropertyParams", L"KoApHostDialogParams"},
    {L"OxaUiDlgMaskBlockWSHTParams", L"KoApHostDialogParams"},
    {L"OxaDisplayTabNotificationManagerParams", L"KoApHostDialogParams"},
    {L"OxaStreamBitmapFilledGetHandleParams", L"KoApHostDialogParams"},
};

// Gives null when the name is not registered. The tests use this to check for absence as well as
// presence.
KoRxClass* classNamed(const wchar_t* name)
{
    return KoRxClass::cast(korxClassDictionary()->at(name));
}

TEST_F(HostDialogs, ParameterClassesRegisterUnderTheirParentsAndGoAgain)
{
    // The dictionary already holds the host's and other classes, so the counts below are relative
    // to this one.
    const size_t before = korxClassDictionary()->numEntries();
    for (const ParamClass& c : kParamClasses)
        ASSERT_EQ(classNamed(c.name), nullptr) << "nothing is registered at load";

    oxaInitHostDialogParamClasses();
    for (const ParamClass& c : kParamClasses) {
        KoRxClass* cls = classNamed(c.name);
        ASSERT_NE(cls, nullptr) << kohost::toUtf8(c.name);
        ASSERT_NE(cls->myParent(), nullptr);
        EXPECT_STREQ(cls->myParent()->name(), c.parent);
    }
    const size_t registered = korxClassDictionary()->numEntries();
    // Matches the number of table rows. A class that is registered but not listed in the table
    // would make the difference larger than 45.
    EXPECT_EQ(registered, before + 45);
    // Kept to show that a second registration leaves the existing class objects in place. If they
    // were replaced, class pointers held elsewhere would no longer match.
    KoRxClass* kept = classNamed(L"OxaUiShowInforBalloonParams2Ex");
    oxaInitHostDialogParamClasses();
    EXPECT_EQ(korxClassDictionary()->numEntries(), registered);
    EXPECT_EQ(classNamed(L"OxaUiShowInforBalloonParams2Ex"), kept);

    // Lives until the end of the test, past the removal of its class, so that its answer without a
    // class can be checked as well.
    OxaUiShowInforBalloonParams2Ex balloon;
    EXPECT_EQ(balloon.isA(), kept);
    EXPECT_TRUE(balloon.isKindOf(OxaUiShowInforBalloonParams2::desc()));
    EXPECT_TRUE(balloon.isKindOf(KoApHostDialogParams::desc()));
    // Despite the similar names, the second balloon class does not derive from the first. Both
    // hang directly under KoApHostDialogParams, so code that expects the first class will not
    // accept the second.
    EXPECT_FALSE(balloon.isKindOf(OxaUiShowInforBalloonParams::desc()));

    oxaRemoveHostDialogParamClasses();
    // Back to the count from the beginning: the removal takes out all 45 classes and nothing else.
    EXPECT_EQ(korxClassDictionary()->numEntries(), before);
    for (const ParamClass& c : kParamClasses)
        EXPECT_EQ(classNamed(c.name), nullptr) << kohost::toUtf8(c.name);
    // The common parent was there before the registration and must stay, since it is not one of
    // the module's own classes.
    EXPECT_NE(classNamed(L"KoApHostDialogParams"), nullptr);
    // An object that outlives its class reports null as its class. Code that may run after the
    // removal has to allow for that.
    EXPECT_EQ(balloon.isA(), nullptr);
}

// Goes through the dynamic linker and never calls the registration functions directly, so it shows
// that loading and unloading the module trigger them.
TEST_F(HostDialogs, TheModulesStartRegistersTheParameterClassesAndItsUnloadRemovesThem)
{
    // The path of the built module comes from the build as a narrow string and is converted,
    // because the linker takes wide text.
    const std::wstring path = kohost::fromUtf8(OXACORE_MODULE);
    KoRxDynamicLinker* linker = korxDynamicLinker();
    ASSERT_TRUE(linker->loadModule(path.c_str()));
    for (const ParamClass& c : kParamClasses) {
        KoRxClass* cls = classNamed(c.name);
        ASSERT_NE(cls, nullptr) << kohost::toUtf8(c.name);
        ASSERT_NE(cls->myParent(), nullptr);
        EXPECT_STREQ(cls->myParent()->name(), c.parent);
    }
    // The unlocking has to come before the unloading, because an application that is still locked
    // stays loaded.
    ASSERT_TRUE(linker->unlockApplication(linker->appIdOf(L"OxaCore")));
    ASSERT_TRUE(linker->unloadModule(L"OxaCore"));
    for (const ParamClass& c : kParamClasses)
        EXPECT_EQ(classNamed(c.name), nullptr) << kohost::toUtf8(c.name);
}

// Counts the living Progress objects: the constructor adds one and the destructor takes one away.
// A missed or a doubled deletion shows up as a wrong number.
int g_alive = 0;
class Progress : public KoRxObject {
public:
    Progress() { ++g_alive; }
    ~Progress() override { --g_alive; }
};

TEST_F(HostDialogs, ProgressParametersDeleteOnlyAnObjectTheyOwn)
{
    g_alive = 0;
    // Lives on the stack and counts as 1 through the whole test. Deleting it through the
    // parameters would be an error, which is why it is handed over with false.
    Progress kept;
    {
        OxaUiDlgProgressCancelParams params;
        params.setObject(&kept, false);
    }
    EXPECT_EQ(g_alive, 1);
    {
        OxaUiDlgProgressCancelParams params;
        // With true the parameters take over the object: the count goes from 1 to 2 here. The
        // replacement below is built before the old object is deleted, so it passes through 3 and
        // settles at 2.
        params.setObject(new Progress, true);
        EXPECT_EQ(g_alive, 2);
        params.setObject(new Progress, true); // the first one goes when replaced
        EXPECT_EQ(g_alive, 2);
    }
    // The last owned object went with the parameters at the end of the scope, and only the one on
    // the stack is left.
    EXPECT_EQ(g_alive, 1);
}

// A minimal interface that counts references but never deletes itself at zero. It can therefore
// live on the stack, and its count can still be read after the last release.
class BaseObject : public IKovaBaseObject2 {
public:
    HRESULT QueryInterface(const IID&, void** object) override
    {
        *object = nullptr;
        // Follows the COM rule for an unsupported interface: the output pointer is cleared and the
        // failure is reported, so no reference is added.
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    // Starts at 1 for the reference that the creator holds, as is usual for COM objects.
    ULONG refs = 1;
};

TEST_F(HostDialogs, ToolParametersReleaseTheirInterface)
{
    BaseObject a, b;
    {
        OxaToolBaseMethodsParams params;
        // The parameters take over the caller's reference and add none of their own: b is still at
        // 1 after it was set. Setting b releases a, which drops from 1 to 0. A caller that wants
        // to go on using the object needs a reference of its own.
        params.setBaseObject(&a);
        params.setBaseObject(&b);
        EXPECT_EQ(a.refs, 0u);
        EXPECT_EQ(b.refs, 1u);
    }
    // The destructor released the last object held, once and no more. A second release would wrap
    // the unsigned count round to a huge number.
    EXPECT_EQ(b.refs, 0u);
}

TEST_F(HostDialogs, ParametersCopyWhatTheyAreGiven)
{
    KoDbObjectIdArray ids;
    ids.append(KoDbObjectId());
    OxaUiDlgPropertyDataExtParams ext(KoDbObjectId(), ids);
    ids.append(KoDbObjectId());
    // The caller's array has two ids by now, while the parameters still have the one from the
    // moment they were made.
    EXPECT_EQ(ext.ids().length(), 1);

    OxaRmCString text(L"Door tag");
    OxaUiWshtTagWizardParams wizard(text);
    // Changes the caller's string after construction. The parameters must keep the old text, so
    // they cannot be holding a reference to it.
    text = L"changed";
    EXPECT_EQ(wizard.text(), L"Door tag");
    // Only the first text is given to the constructor. The other members have to start out empty
    // or zero, so that an implementation can read them without a check.
    EXPECT_TRUE(wizard.secondText().IsEmpty());
    EXPECT_EQ(wizard.value(), 0);
    EXPECT_EQ(wizard.extra(2), 0);

    OxaUiShowInforBalloonParams2 balloon;
    // text() returns a reference, so the same call serves for writing and for reading. The valid
    // indices run from 0 to 4, and 5 throws instead of reaching past the end.
    balloon.text(4) = L"last";
    EXPECT_EQ(balloon.text(4), L"last");
    EXPECT_THROW(balloon.text(5), std::out_of_range);
}

} // namespace
