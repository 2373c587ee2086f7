/*
 * Gives the entry points their singletons, the parameter classes their bodies and runtime classes,
 * and the application two functions that register and remove those classes. Both macro lists of
 * the header are expanded here, so a class named there gets its runtime class and its table row
 * together. Constructors store the caller's input; the two setters that take over an object also
 * settle what happens to the one held before. Registration walks the table forwards and removal
 * walks it backwards.
 */
#include "App/OxaHostDialogs.h"

#include "ap/IKovaBaseObject2.h"
#include "rx/KoRxSystem.h"

#include <iterator>

// The order of the two statics matters: entry is given the address of imp, and local statics are
// destroyed in reverse order of construction, so imp outlives entry. Both are made on the first
// call.
#define OXA_HOST_DIALOG(Name)                                                                                \
    KoApHostDialog##Name::KoApHostDialog##Name(KoApHostDialogImp* imp) : KoApHostDialog(imp) {}              \
    KoApHostDialog##Name::~KoApHostDialog##Name() = default;                                                 \
    KoApHostDialog##Name* KoApHostDialog##Name::instance()                                                   \
    {                                                                                                        \
        /* Lives as long as the module whose code it runs; unloading unbinds it. */                         \
        static KoApHostDialogImp imp;                                                                        \
        static KoApHostDialog##Name entry(&imp);                                                             \
        return &entry;                                                                                       \
    }

OXA_HOST_DIALOG_ENTRY_POINTS(OXA_HOST_DIALOG)

#define OXACORE_RX_DEFINE_PARAMS(Name, Parent) OXACORE_RX_DEFINE(Name, Parent, nullptr)
OXA_HOST_DIALOG_PARAM_CLASSES(OXACORE_RX_DEFINE_PARAMS)

OxaUiDlgGenericDefIdParams::OxaUiDlgGenericDefIdParams(OxaStrObjIdList& list, const KoDbObjectIdArray& ids,
                                                       signed char flag)
    : m_list(list), m_ids(ids), m_flag(flag)
{
}

OxaUiDlgGenericDefIdParams::OxaUiDlgGenericDefIdParams(OxaStrObjIdList& list, const KoDbObjectId& id,
                                                       signed char flag)
    : m_list(list), m_flag(flag)
{
    m_ids.append(id);
}

OxaUiDlgGenericDefIdParams::~OxaUiDlgGenericDefIdParams() = default;

OxaUiDlgPropertySetDefDictParams::OxaUiDlgPropertySetDefDictParams(OxaDictPropertySetDef& dict) : m_dict(dict)
{
}
OxaUiDlgPropertySetDefDictParams::~OxaUiDlgPropertySetDefDictParams() = default;

OxaUiDlgScheduleDataFormatDictParams::OxaUiDlgScheduleDataFormatDictParams(OxaDictScheduleDataFormat& dict)
    : m_dict(dict)
{
}
OxaUiDlgScheduleDataFormatDictParams::~OxaUiDlgScheduleDataFormatDictParams() = default;

OxaUiWshtEditScheduleDataParams::OxaUiWshtEditScheduleDataParams(OxaCoreUiScheduleDataUtils::EditState state)
    : m_state(state)
{
}
OxaUiWshtEditScheduleDataParams::~OxaUiWshtEditScheduleDataParams() = default;

OxaUiWshtEditScheduleDataContainerParams::OxaUiWshtEditScheduleDataContainerParams(
    OxaCoreUiScheduleDataUtils::EditState state)
    : OxaUiWshtEditScheduleDataParams(state)
{
}
OxaUiWshtEditScheduleDataContainerParams::~OxaUiWshtEditScheduleDataContainerParams() = default;

OxaUiWshtEditScheduleDataArrayParams::OxaUiWshtEditScheduleDataArrayParams(
    OxaCoreUiScheduleDataUtils::EditState state)
    : OxaUiWshtEditScheduleDataParams(state)
{
}
OxaUiWshtEditScheduleDataArrayParams::~OxaUiWshtEditScheduleDataArrayParams() = default;

OxaUiWshtEditScheduleDataContainerParams2::OxaUiWshtEditScheduleDataContainerParams2(
    OxaCoreUiScheduleDataUtils::EditState state)
    : OxaUiWshtEditScheduleDataContainerParams(state)
{
}
OxaUiWshtEditScheduleDataContainerParams2::~OxaUiWshtEditScheduleDataContainerParams2() = default;

OxaUiDlgScheduleRenumberParams::OxaUiDlgScheduleRenumberParams(OxaStrObjIdList& list) : m_list(list) {}
OxaUiDlgScheduleRenumberParams::~OxaUiDlgScheduleRenumberParams() = default;

OxaUiDlgPropertyDataExtParams::OxaUiDlgPropertyDataExtParams(const KoDbObjectId& id,
                                                             const KoDbObjectIdArray& ids)
    : m_id(id), m_ids(ids)
{
}
OxaUiDlgPropertyDataExtParams::~OxaUiDlgPropertyDataExtParams() = default;

OxaUiWshtTagWizardParams::OxaUiWshtTagWizardParams(const OxaRmCString& text) : m_text(text) {}
OxaUiWshtTagWizardParams::~OxaUiWshtTagWizardParams() = default;

OxaToolScheduleTagGetValueParams::OxaToolScheduleTagGetValueParams(OxaUiPromptScheduleTagCreate& prompt)
    : m_prompt(prompt)
{
}
OxaToolScheduleTagGetValueParams::~OxaToolScheduleTagGetValueParams() = default;

OxaUiDlgProgressCancelParams::OxaUiDlgProgressCancelParams() = default;

OxaUiDlgProgressCancelParams::~OxaUiDlgProgressCancelParams()
{
    // Goes through the setter so that the ownership test exists once; an owned object is deleted
    // and a borrowed one left alone.
    setObject(nullptr, false);
}

void OxaUiDlgProgressCancelParams::setObject(KoRxObject* object, bool owned)
{
    // Handing in the held pointer again must not delete it: setObject(p, true) followed by
    // setObject(p, false) keeps p alive and just gives up ownership.
    if (m_object && m_owned && m_object != object)
        delete m_object;
    m_object = object;
    m_owned = owned;
}

OxaToolBaseMethodsParams::OxaToolBaseMethodsParams() = default;

OxaToolBaseMethodsParams::~OxaToolBaseMethodsParams()
{
    setBaseObject(nullptr);
}

void OxaToolBaseMethodsParams::setBaseObject(IKovaBaseObject2* object)
{
    if (m_baseObject && m_baseObject != object)
        m_baseObject->Release();
    // No reference is added here: the caller's becomes this object's own, and the Release for it
    // comes when a different pointer or nullptr is set.
    m_baseObject = object;
}

namespace {

// One row of the registration table: the name under which the runtime class is looked up on
// removal, and the function that registers it at start.
struct ParamClass {
    const wchar_t* name;
    void (*rxInit)();
};

// Every parent comes before its children.
#define OXA_PARAM_CLASS_ENTRY(Name, Parent) {L## #Name, &Name::rxInit},
const ParamClass kParamClasses[] = {OXA_HOST_DIALOG_PARAM_CLASSES(OXA_PARAM_CLASS_ENTRY)};

} // namespace

void oxaInitHostDialogParamClasses()
{
    // Front to back, so kodbMakeDrawingPreviewParams is registered before
    // kodbMakeXrefDrawingPreviewParams, which names it as parent.
    for (const ParamClass& c : kParamClasses)
        c.rxInit();
}

void oxaRemoveHostDialogParamClasses()
{
    KoRxDictionary* classes = korxClassDictionary();
    // Without a class dictionary there is nothing to look the names up in, so removal ends
    // quietly.
    if (!classes)
        return;
    // Back to front, so OxaUiShowInforBalloonParams2Ex goes before its parent
    // OxaUiShowInforBalloonParams2. A name that does not lead to a KoRxClass is skipped and the
    // walk goes on.
    for (auto it = std::rbegin(kParamClasses); it != std::rend(kParamClasses); ++it)
        if (KoRxClass* cls = KoRxClass::cast(classes->at(it->name)))
            deleteKoRxClass(cls);
}
