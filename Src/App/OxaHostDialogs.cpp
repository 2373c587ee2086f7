#include "App/OxaHostDialogs.h"

#include "ap/IKovaBaseObject2.h"
#include "rx/KoRxSystem.h"

#include <iterator>

#define OXA_HOST_DIALOG(Name)                                                                                \
    KoApHostDialog##Name::KoApHostDialog##Name(KoApHostDialogImp* imp) : KoApHostDialog(imp) {}              \
    KoApHostDialog##Name::~KoApHostDialog##Name() = default;                                                 \
    KoApHostDialog##Name* KoApHostDialog##Name::instance()                                                   \
    {                                                                                                        \
        /* Lives to the end of the process: other modules keep the pointer. */                              \
        static KoApHostDialog##Name* const entry = new KoApHostDialog##Name(new KoApHostDialogImp);          \
        return entry;                                                                                        \
    }

OXA_HOST_DIALOG(kodbMakeDrawingPreview)
OXA_HOST_DIALOG(kodbMakeXrefDrawingPreview)
OXA_HOST_DIALOG(OxaDbMassElem)
OXA_HOST_DIALOG(OxaDisplayTabNotificationManager)
OXA_HOST_DIALOG(OxaExtrudeLinework)
OXA_HOST_DIALOG(OxaIconBitmapLoadIcon)
OXA_HOST_DIALOG(OxaPolygonStyleEditor)
OXA_HOST_DIALOG(OxaStreamBitmapFilledGetHandle)
OXA_HOST_DIALOG(OxaToolBaseApplyProperty)
OXA_HOST_DIALOG(OxaToolBaseMethods)
OXA_HOST_DIALOG(OxaToolScheduleTagGetValue)
OXA_HOST_DIALOG(OxaToolUtilsGetActiveToolScaleList)
OXA_HOST_DIALOG(OxaToolUtilsGetActiveToolSelectedScale)
OXA_HOST_DIALOG(OxaToolUtilsIsToolActive)
OXA_HOST_DIALOG(OxaToolUtilsMacroReplace)
OXA_HOST_DIALOG(OxaUiCmdLayoutCurveSetLayoutCurve)
OXA_HOST_DIALOG(OxaUiCmdRedirectObsolete)
OXA_HOST_DIALOG(OxaUiDlgGenerateSection)
OXA_HOST_DIALOG(OxaUiDlgGenericDefId)
OXA_HOST_DIALOG(OxaUiDlgHatchOverrideEdit)
OXA_HOST_DIALOG(OxaUiDlgMaskBlockDefDict)
OXA_HOST_DIALOG(OxaUiDlgMaskBlockWSHT)
OXA_HOST_DIALOG(OxaUiDlgMaterialDefDict)
OXA_HOST_DIALOG(OxaUiDlgMvBlockDefDict)
OXA_HOST_DIALOG(OxaUiDlgNapkinSketch)
OXA_HOST_DIALOG(OxaUiDlgProfileDefDict)
OXA_HOST_DIALOG(OxaUiDlgProgressCancel)
OXA_HOST_DIALOG(OxaUiDlgPropertyDataExt)
OXA_HOST_DIALOG(OxaUiDlgPropertySetDefDict)
OXA_HOST_DIALOG(OxaUiDlgScheduleDataFormatDict)
OXA_HOST_DIALOG(OxaUiDlgScheduleRenumber)
OXA_HOST_DIALOG(OxaUiDlgSelectView)
OXA_HOST_DIALOG(OxaUiDlgSymbolName)
OXA_HOST_DIALOG(OxaUiPromptElevationLabelModify)
OXA_HOST_DIALOG(OxaUiPromptGenericBlockModify)
OXA_HOST_DIALOG(OxaUiPromptLayoutGrid2dModify)
OXA_HOST_DIALOG(OxaUiPromptLayoutGrid3dModify)
OXA_HOST_DIALOG(OxaUiPromptPolygonModify)
OXA_HOST_DIALOG(OxaUiPropertiesPalette)
OXA_HOST_DIALOG(OxaUiShowInforBalloon)
OXA_HOST_DIALOG(OxaUiTaskDialog)
OXA_HOST_DIALOG(OxaUiWshtBrowsePropertyData)
OXA_HOST_DIALOG(OxaUiWshtEditScheduleData)
OXA_HOST_DIALOG(OxaUiWshtTagWizard)

#define OXA_HOST_DIALOG_PARAMS_RX(Name, Parent) OXACORE_RX_DEFINE(Name, Parent, nullptr)
#define OXA_HOST_DIALOG_PARAMS(Name, Parent)                                                                 \
    OXA_HOST_DIALOG_PARAMS_RX(Name, Parent)                                                                  \
    Name::Name() = default;                                                                                  \
    Name::~Name() = default;

OXA_HOST_DIALOG_PARAMS_RX(OxaUiDlgGenericDefIdParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(kodbMakeDrawingPreviewParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(kodbMakeXrefDrawingPreviewParams, kodbMakeDrawingPreviewParams)
OXA_HOST_DIALOG_PARAMS_RX(OxaUiDlgPropertySetDefDictParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS_RX(OxaUiDlgScheduleDataFormatDictParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS_RX(OxaUiWshtEditScheduleDataParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS_RX(OxaUiWshtEditScheduleDataContainerParams, OxaUiWshtEditScheduleDataParams)
OXA_HOST_DIALOG_PARAMS_RX(OxaUiWshtEditScheduleDataArrayParams, OxaUiWshtEditScheduleDataParams)
OXA_HOST_DIALOG_PARAMS_RX(OxaUiWshtEditScheduleDataContainerParams2, OxaUiWshtEditScheduleDataContainerParams)
OXA_HOST_DIALOG_PARAMS_RX(OxaUiDlgScheduleRenumberParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS_RX(OxaUiDlgPropertyDataExtParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS_RX(OxaUiWshtTagWizardParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS_RX(OxaToolScheduleTagGetValueParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiPromptPolygonModifyParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiDlgSymbolNameParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiPropertiesPaletteParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiDlgMvBlockDefDictParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiDlgProfileDefDictParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiPromptGenericBlockModifyParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiPromptElevationLabelModifyParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiDlgSelectViewParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiDlgMaskBlockDefDictParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiPromptLayoutGrid2dModifyParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiPromptLayoutGrid3dModifyParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiCmdLayoutCurveSetLayoutCurveParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS_RX(OxaUiDlgProgressCancelParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiDlgGenerateSectionParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiDlgMaterialDefDictParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiDlgHatchOverrideEditParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaDbMassElemParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiDlgNapkinSketchParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiShowInforBalloonParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiShowInforBalloonParams2, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiShowInforBalloonParams2Ex, OxaUiShowInforBalloonParams2)
OXA_HOST_DIALOG_PARAMS(OxaUiCmdRedirectObsoleteParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaToolUtilsIsToolActiveParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS_RX(OxaToolBaseMethodsParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaToolUtilsMacroReplaceParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaToolUtilsGetActiveToolSelectedScaleParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaToolUtilsGetActiveToolScaleListParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaIconBitmapLoadIconParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaToolBaseApplyPropertyParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiDlgMaskBlockWSHTParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaDisplayTabNotificationManagerParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaStreamBitmapFilledGetHandleParams, KoApHostDialogParams)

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

OxaUiDlgPropertySetDefDictParams::OxaUiDlgPropertySetDefDictParams(OxaDictPropertySetDef& dict) : m_dict(dict) {}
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

OxaUiDlgPropertyDataExtParams::OxaUiDlgPropertyDataExtParams(const KoDbObjectId& id, const KoDbObjectIdArray& ids)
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

OxaUiDlgProgressCancelParams::~OxaUiDlgProgressCancelParams() { setObject(nullptr, false); }

void OxaUiDlgProgressCancelParams::setObject(KoRxObject* object, bool owned)
{
    if (m_object && m_owned && m_object != object)
        delete m_object;
    m_object = object;
    m_owned = owned;
}

OxaToolBaseMethodsParams::OxaToolBaseMethodsParams() = default;

OxaToolBaseMethodsParams::~OxaToolBaseMethodsParams() { setBaseObject(nullptr); }

void OxaToolBaseMethodsParams::setBaseObject(IKovaBaseObject2* object)
{
    if (m_baseObject && m_baseObject != object)
        m_baseObject->Release();
    m_baseObject = object;
}

namespace {

struct ParamClass {
    const wchar_t* name;
    void (*rxInit)();
};

// Every parent comes before its children.
const ParamClass kParamClasses[] = {
    {L"OxaUiDlgGenericDefIdParams", &OxaUiDlgGenericDefIdParams::rxInit},
    {L"kodbMakeDrawingPreviewParams", &kodbMakeDrawingPreviewParams::rxInit},
    {L"kodbMakeXrefDrawingPreviewParams", &kodbMakeXrefDrawingPreviewParams::rxInit},
    {L"OxaUiDlgPropertySetDefDictParams", &OxaUiDlgPropertySetDefDictParams::rxInit},
    {L"OxaUiDlgScheduleDataFormatDictParams", &OxaUiDlgScheduleDataFormatDictParams::rxInit},
    {L"OxaUiWshtEditScheduleDataParams", &OxaUiWshtEditScheduleDataParams::rxInit},
    {L"OxaUiWshtEditScheduleDataContainerParams", &OxaUiWshtEditScheduleDataContainerParams::rxInit},
    {L"OxaUiWshtEditScheduleDataArrayParams", &OxaUiWshtEditScheduleDataArrayParams::rxInit},
    {L"OxaUiWshtEditScheduleDataContainerParams2", &OxaUiWshtEditScheduleDataContainerParams2::rxInit},
    {L"OxaUiDlgScheduleRenumberParams", &OxaUiDlgScheduleRenumberParams::rxInit},
    {L"OxaUiDlgPropertyDataExtParams", &OxaUiDlgPropertyDataExtParams::rxInit},
    {L"OxaUiWshtTagWizardParams", &OxaUiWshtTagWizardParams::rxInit},
    {L"OxaToolScheduleTagGetValueParams", &OxaToolScheduleTagGetValueParams::rxInit},
    {L"OxaUiPromptPolygonModifyParams", &OxaUiPromptPolygonModifyParams::rxInit},
    {L"OxaUiDlgSymbolNameParams", &OxaUiDlgSymbolNameParams::rxInit},
    {L"OxaUiPropertiesPaletteParams", &OxaUiPropertiesPaletteParams::rxInit},
    {L"OxaUiDlgMvBlockDefDictParams", &OxaUiDlgMvBlockDefDictParams::rxInit},
    {L"OxaUiDlgProfileDefDictParams", &OxaUiDlgProfileDefDictParams::rxInit},
    {L"OxaUiPromptGenericBlockModifyParams", &OxaUiPromptGenericBlockModifyParams::rxInit},
    {L"OxaUiPromptElevationLabelModifyParams", &OxaUiPromptElevationLabelModifyParams::rxInit},
    {L"OxaUiDlgSelectViewParams", &OxaUiDlgSelectViewParams::rxInit},
    {L"OxaUiDlgMaskBlockDefDictParams", &OxaUiDlgMaskBlockDefDictParams::rxInit},
    {L"OxaUiPromptLayoutGrid2dModifyParams", &OxaUiPromptLayoutGrid2dModifyParams::rxInit},
    {L"OxaUiPromptLayoutGrid3dModifyParams", &OxaUiPromptLayoutGrid3dModifyParams::rxInit},
    {L"OxaUiCmdLayoutCurveSetLayoutCurveParams", &OxaUiCmdLayoutCurveSetLayoutCurveParams::rxInit},
    {L"OxaUiDlgProgressCancelParams", &OxaUiDlgProgressCancelParams::rxInit},
    {L"OxaUiDlgGenerateSectionParams", &OxaUiDlgGenerateSectionParams::rxInit},
    {L"OxaUiDlgMaterialDefDictParams", &OxaUiDlgMaterialDefDictParams::rxInit},
    {L"OxaUiDlgHatchOverrideEditParams", &OxaUiDlgHatchOverrideEditParams::rxInit},
    {L"OxaDbMassElemParams", &OxaDbMassElemParams::rxInit},
    {L"OxaUiDlgNapkinSketchParams", &OxaUiDlgNapkinSketchParams::rxInit},
    {L"OxaUiShowInforBalloonParams", &OxaUiShowInforBalloonParams::rxInit},
    {L"OxaUiShowInforBalloonParams2", &OxaUiShowInforBalloonParams2::rxInit},
    {L"OxaUiShowInforBalloonParams2Ex", &OxaUiShowInforBalloonParams2Ex::rxInit},
    {L"OxaUiCmdRedirectObsoleteParams", &OxaUiCmdRedirectObsoleteParams::rxInit},
    {L"OxaToolUtilsIsToolActiveParams", &OxaToolUtilsIsToolActiveParams::rxInit},
    {L"OxaToolBaseMethodsParams", &OxaToolBaseMethodsParams::rxInit},
    {L"OxaToolUtilsMacroReplaceParams", &OxaToolUtilsMacroReplaceParams::rxInit},
    {L"OxaToolUtilsGetActiveToolSelectedScaleParams", &OxaToolUtilsGetActiveToolSelectedScaleParams::rxInit},
    {L"OxaToolUtilsGetActiveToolScaleListParams", &OxaToolUtilsGetActiveToolScaleListParams::rxInit},
    {L"OxaIconBitmapLoadIconParams", &OxaIconBitmapLoadIconParams::rxInit},
    {L"OxaToolBaseApplyPropertyParams", &OxaToolBaseApplyPropertyParams::rxInit},
    {L"OxaUiDlgMaskBlockWSHTParams", &OxaUiDlgMaskBlockWSHTParams::rxInit},
    {L"OxaDisplayTabNotificationManagerParams", &OxaDisplayTabNotificationManagerParams::rxInit},
    {L"OxaStreamBitmapFilledGetHandleParams", &OxaStreamBitmapFilledGetHandleParams::rxInit},
};

} // namespace

void oxaInitHostDialogParamClasses()
{
    for (const ParamClass& c : kParamClasses)
        c.rxInit();
}

void oxaRemoveHostDialogParamClasses()
{
    KoRxDictionary* classes = korxClassDictionary();
    if (!classes)
        return;
    for (auto it = std::rbegin(kParamClasses); it != std::rend(kParamClasses); ++it)
        if (KoRxClass* cls = KoRxClass::cast(classes->at(it->name)))
            deleteKoRxClass(cls);
}
