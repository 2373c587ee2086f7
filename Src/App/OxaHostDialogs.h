// Entry points to dialogs and operations that the product's user-interface modules implement.
// Each is a singleton, made on first use: a caller asks isAvailable(), fills a parameter object
// of the matching class and hands it to showDialog(), then reads the results back from it. An
// entry point with nothing bound answers "not available" and eNotApplicable.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaIdAndBlockRefPathContainer.h"
#include "OxaRmCString.h"
#include "ScheduleData/OxaCoreUiScheduleDataUtils.h"
#include "ap/KoApHostDialog.h"
#include "db/KoDbObjectId.h"

#include <array>
#include <cstdint>

// Used below by pointer or reference alone, so forward declarations are enough; code that works
// with the objects themselves includes their own headers.
class IKovaBaseObject2;
class OxaDictPropertySetDef;
class OxaDictScheduleDataFormat;
class OxaStrObjIdList;
class OxaUiPromptScheduleTagCreate;

// Declares one entry-point class per dialog name: OXA_HOST_DIALOG(OxaUiTaskDialog) gives
// KoApHostDialogOxaUiTaskDialog. The source file defines a macro of the same name for the bodies,
// which would clash if this one were not undefined at the end of the header.
#define OXA_HOST_DIALOG(Name)                                                                                \
    class OXACORE_EXPORT KoApHostDialog##Name : public KoApHostDialog {                                      \
    public:                                                                                                  \
        explicit KoApHostDialog##Name(KoApHostDialogImp* imp);                                               \
        ~KoApHostDialog##Name() override;                                                                    \
        static KoApHostDialog##Name* instance();                                                             \
    };

// The entry points, by dialog name.
#define OXA_HOST_DIALOG_ENTRY_POINTS(X)                                                                      \
    X(kodbMakeDrawingPreview)                                                                                \
    X(kodbMakeXrefDrawingPreview)                                                                            \
    X(OxaDbMassElem)                                                                                         \
    X(OxaDisplayTabNotificationManager)                                                                      \
    X(OxaExtrudeLinework)                                                                                    \
    X(OxaIconBitmapLoadIcon)                                                                                 \
    X(OxaPolygonStyleEditor)                                                                                 \
    X(OxaStreamBitmapFilledGetHandle)                                                                        \
    X(OxaToolBaseApplyProperty)                                                                              \
    X(OxaToolBaseMethods)                                                                                    \
    X(OxaToolScheduleTagGetValue)                                                                            \
    X(OxaToolUtilsGetActiveToolScaleList)                                                                    \
    X(OxaToolUtilsGetActiveToolSelectedScale)                                                                \
    X(OxaToolUtilsIsToolActive)                                                                              \
    X(OxaToolUtilsMacroReplace)                                                                              \
    X(OxaUiCmdLayoutCurveSetLayoutCurve)                                                                     \
    X(OxaUiCmdRedirectObsolete)                                                                              \
    X(OxaUiDlgGenerateSection)                                                                               \
    X(OxaUiDlgGenericDefId)                                                                                  \
    X(OxaUiDlgHatchOverrideEdit)                                                                             \
    X(OxaUiDlgMaskBlockDefDict)                                                                              \
    X(OxaUiDlgMaskBlockWSHT)                                                                                 \
    X(OxaUiDlgMaterialDefDict)                                                                               \
    X(OxaUiDlgMvBlockDefDict)                                                                                \
    X(OxaUiDlgNapkinSketch)                                                                                  \
    X(OxaUiDlgProfileDefDict)                                                                                \
    X(OxaUiDlgProgressCancel)                                                                                \
    X(OxaUiDlgPropertyDataExt)                                                                               \
    X(OxaUiDlgPropertySetDefDict)                                                                            \
    X(OxaUiDlgScheduleDataFormatDict)                                                                        \
    X(OxaUiDlgScheduleRenumber)                                                                              \
    X(OxaUiDlgSelectView)                                                                                    \
    X(OxaUiDlgSymbolName)                                                                                    \
    X(OxaUiPromptElevationLabelModify)                                                                       \
    X(OxaUiPromptGenericBlockModify)                                                                         \
    X(OxaUiPromptLayoutGrid2dModify)                                                                         \
    X(OxaUiPromptLayoutGrid3dModify)                                                                         \
    X(OxaUiPromptPolygonModify)                                                                              \
    X(OxaUiPropertiesPalette)                                                                                \
    X(OxaUiShowInforBalloon)                                                                                 \
    X(OxaUiTaskDialog)                                                                                       \
    X(OxaUiWshtBrowsePropertyData)                                                                           \
    X(OxaUiWshtEditScheduleData)                                                                             \
    X(OxaUiWshtTagWizard)

// Turns the list into class declarations. Since the source file expands the same list for the
// bodies, a name added or removed there changes declaration and definition together.
OXA_HOST_DIALOG_ENTRY_POINTS(OXA_HOST_DIALOG)

// Texts and arrays that a parameter class carries for the implementing module; at() throws
// std::out_of_range for an index the class does not have.
template <size_t N> class OxaHostDialogTexts {
public:
    // With N = 3 the indices 0, 1 and 2 are valid and text(3) throws. The result refers to the
    // stored string, so assigning to it changes the parameter object.
    OxaRmCString& text(size_t i) { return m_texts.at(i); }
    const OxaRmCString& text(size_t i) const { return m_texts.at(i); }

private:
    // The count is part of the type, so the bases made with 3 and with 5 texts are unrelated
    // classes and neither can stand in for the other.
    std::array<OxaRmCString, N> m_texts;
};

// Array counterpart of OxaHostDialogTexts. Neither template has a virtual destructor, so a
// parameter object is to be deleted through its KoApHostDialogParams side and not through this
// base.
template <size_t N> class OxaHostDialogArrays {
public:
    // Ids are put into the returned array in place; there is no setter. Where a class is built
    // with a count of 1, index 0 is the one valid value.
    KoDbObjectIdArray& array(size_t i) { return m_arrays.at(i); }
    const KoDbObjectIdArray& array(size_t i) const { return m_arrays.at(i); }

private:
    std::array<KoDbObjectIdArray, N> m_arrays;
};

// A parameter class whose content is the implementing module's (the optional arguments name
// further bases).
// clang-format off
#define OXA_HOST_DIALOG_PARAMS(Name, Parent, ...)                                                            \
    class OXACORE_EXPORT Name : public Parent __VA_OPT__(, ) __VA_ARGS__ {                                   \
        OXACORE_RX_DECLARE(Name);                                                                            \
        Name() = default;                                                                                    \
        ~Name() override = default;                                                                          \
    };
// clang-format on

class OXACORE_EXPORT OxaUiDlgGenericDefIdParams : public KoApHostDialogParams {
    // The list, ids and flag are fixed at construction; selected id, title and prompt can be
    // changed afterwards through setters. The runtime class comes from
    // OXA_HOST_DIALOG_PARAM_CLASSES, so the class has to stay in that list with the parent it has
    // here.
    OXACORE_RX_DECLARE(OxaUiDlgGenericDefIdParams);

    OxaUiDlgGenericDefIdParams(OxaStrObjIdList& list, const KoDbObjectIdArray& ids, signed char flag);
    // For a single id, which becomes the one element of ids(), so readers handle both forms alike.
    OxaUiDlgGenericDefIdParams(OxaStrObjIdList& list, const KoDbObjectId& id, signed char flag);
    ~OxaUiDlgGenericDefIdParams() override;

    // A const parameter object still hands out a changeable list, because constness does not reach
    // through a reference member.
    OxaStrObjIdList& list() const { return m_list; }
    const KoDbObjectIdArray& ids() const { return m_ids; }
    signed char flag() const { return m_flag; }
    // Holds a default-constructed id until setSelectedId() is called, so a caller that reads it
    // after the dialog has to expect that value too.
    const KoDbObjectId& selectedId() const { return m_selectedId; }
    void setSelectedId(const KoDbObjectId& id) { m_selectedId = id; }
    const OxaRmCString& dboxTitle() const { return m_title; }
    void setDboxTitle(const OxaRmCString& text) { m_title = text; }
    const OxaRmCString& prompt() const { return m_prompt; }
    void setPrompt(const OxaRmCString& text) { m_prompt = text; }

private:
    // Not a copy: the caller's list has to live at least as long as this object. A reference
    // member also leaves the class without an implicit assignment operator.
    OxaStrObjIdList& m_list;
    KoDbObjectIdArray m_ids;
    KoDbObjectId m_selectedId;
    signed char m_flag;
    OxaRmCString m_title;
    OxaRmCString m_prompt;
};

// These macro classes take no constructor arguments: they are made first and filled afterwards.
// kodbMakeXrefDrawingPreviewParams derives from the first one and adds no data, so code that
// accepts the parent accepts it too, while its runtime class still tells them apart.
OXA_HOST_DIALOG_PARAMS(kodbMakeDrawingPreviewParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(kodbMakeXrefDrawingPreviewParams, kodbMakeDrawingPreviewParams)

class OXACORE_EXPORT OxaUiDlgPropertySetDefDictParams : public KoApHostDialogParams {
    OXACORE_RX_DECLARE(OxaUiDlgPropertySetDefDictParams);

    explicit OxaUiDlgPropertySetDefDictParams(OxaDictPropertySetDef& dict);
    ~OxaUiDlgPropertySetDefDictParams() override;
    // The result is the caller's own dictionary, so an edit made through it is visible to the
    // caller at once, whatever showDialog() returns. The dictionary must outlive this object.
    OxaDictPropertySetDef& dict() const { return m_dict; }

private:
    OxaDictPropertySetDef& m_dict;
};

class OXACORE_EXPORT OxaUiDlgScheduleDataFormatDictParams : public KoApHostDialogParams {
    // Built like OxaUiDlgPropertySetDefDictParams but for the other dictionary type. The two share
    // no base that offers dict(), so a receiver has to cast to the exact class first.
    OXACORE_RX_DECLARE(OxaUiDlgScheduleDataFormatDictParams);

    explicit OxaUiDlgScheduleDataFormatDictParams(OxaDictScheduleDataFormat& dict);
    ~OxaUiDlgScheduleDataFormatDictParams() override;
    OxaDictScheduleDataFormat& dict() const { return m_dict; }

private:
    OxaDictScheduleDataFormat& m_dict;
};

// Base of the edit-state classes below. It carries just the state; its two direct children differ
// in what they hold besides: one a container, the other an id array.
class OXACORE_EXPORT OxaUiWshtEditScheduleDataParams : public KoApHostDialogParams {
    OXACORE_RX_DECLARE(OxaUiWshtEditScheduleDataParams);

    explicit OxaUiWshtEditScheduleDataParams(OxaCoreUiScheduleDataUtils::EditState state);
    ~OxaUiWshtEditScheduleDataParams() override;
    // Returned by value and without a setter, so a receiver cannot change the state the caller
    // chose.
    OxaCoreUiScheduleDataUtils::EditState editState() const { return m_state; }

private:
    OxaCoreUiScheduleDataUtils::EditState m_state;
};

class OXACORE_EXPORT OxaUiWshtEditScheduleDataContainerParams : public OxaUiWshtEditScheduleDataParams {
    OXACORE_RX_DECLARE(OxaUiWshtEditScheduleDataContainerParams);

    explicit OxaUiWshtEditScheduleDataContainerParams(OxaCoreUiScheduleDataUtils::EditState state);
    ~OxaUiWshtEditScheduleDataContainerParams() override;
    // Changeable access is the way in: the constructor takes just the state, so a caller fills the
    // container through this reference before showDialog().
    OxaIdAndBlockRefPathContainer& container() { return m_container; }
    const OxaIdAndBlockRefPathContainer& container() const { return m_container; }

private:
    // Held by value, so it goes with the parameter object, and a caller that needs the contents
    // later has to copy them out.
    OxaIdAndBlockRefPathContainer m_container;
};

// Sibling of the container class, not a child of it: neither passes as the other, and a receiver
// that supports both has to test for each.
class OXACORE_EXPORT OxaUiWshtEditScheduleDataArrayParams : public OxaUiWshtEditScheduleDataParams {
    OXACORE_RX_DECLARE(OxaUiWshtEditScheduleDataArrayParams);

    explicit OxaUiWshtEditScheduleDataArrayParams(OxaCoreUiScheduleDataUtils::EditState state);
    ~OxaUiWshtEditScheduleDataArrayParams() override;
    KoDbObjectIdArray& ids() { return m_ids; }
    const KoDbObjectIdArray& ids() const { return m_ids; }

private:
    KoDbObjectIdArray m_ids;
};

// Adds no data to the parent; what sets it apart is its runtime class. A receiver that treats the
// two differently has to test for this class first, since an object of it also passes as the
// parent.
class OXACORE_EXPORT OxaUiWshtEditScheduleDataContainerParams2
    : public OxaUiWshtEditScheduleDataContainerParams {
    OXACORE_RX_DECLARE(OxaUiWshtEditScheduleDataContainerParams2);

    explicit OxaUiWshtEditScheduleDataContainerParams2(OxaCoreUiScheduleDataUtils::EditState state);
    ~OxaUiWshtEditScheduleDataContainerParams2() override;
};

class OXACORE_EXPORT OxaUiDlgScheduleRenumberParams : public KoApHostDialogParams {
    OXACORE_RX_DECLARE(OxaUiDlgScheduleRenumberParams);

    explicit OxaUiDlgScheduleRenumberParams(OxaStrObjIdList& list);
    ~OxaUiDlgScheduleRenumberParams() override;
    OxaStrObjIdList& list() const { return m_list; }
    // The reference serves both directions: what the caller stores before showDialog() and what
    // the module leaves there share one field, so the input is gone once it is overwritten.
    std::int64_t& value() { return m_value; }

private:
    OxaStrObjIdList& m_list;
    // Zero until somebody writes it, so zero alone does not show whether the dialog set a value.
    std::int64_t m_value = 0;
};

class OXACORE_EXPORT OxaUiDlgPropertyDataExtParams : public KoApHostDialogParams {
    OXACORE_RX_DECLARE(OxaUiDlgPropertyDataExtParams);

    OxaUiDlgPropertyDataExtParams(const KoDbObjectId& id, const KoDbObjectIdArray& ids);
    ~OxaUiDlgPropertyDataExtParams() override;
    // This id and the array are stored independently; nothing here checks whether id() also occurs
    // in ids().
    const KoDbObjectId& id() const { return m_id; }
    const KoDbObjectIdArray& ids() const { return m_ids; }

private:
    // Own members filled from the constructor's arguments, so the caller's variables may go out of
    // scope while the parameter object is still in use.
    KoDbObjectId m_id;
    KoDbObjectIdArray m_ids;
};

// The first text comes from the constructor; the second text and the four numbers start at their
// defaults and are reached by reference, which lets either side write them.
class OXACORE_EXPORT OxaUiWshtTagWizardParams : public KoApHostDialogParams {
    OXACORE_RX_DECLARE(OxaUiWshtTagWizardParams);

    explicit OxaUiWshtTagWizardParams(const OxaRmCString& text);
    ~OxaUiWshtTagWizardParams() override;
    // Changing the text here does not touch the string given to the constructor, so an edited text
    // has to be read back from this object.
    OxaRmCString& text() { return m_text; }
    OxaRmCString& secondText() { return m_secondText; }
    std::int64_t& value() { return m_value; }
    // Three further values, 0 to 2.
    std::int64_t& extra(size_t i) { return m_extra.at(i); }

private:
    OxaRmCString m_text;
    OxaRmCString m_secondText;
    std::int64_t m_value = 0;
    // The braces set the three numbers to 0. extra(2) reaches the last one; extra(3) throws
    // std::out_of_range through at().
    std::array<std::int64_t, 3> m_extra{};
};

class OXACORE_EXPORT OxaToolScheduleTagGetValueParams : public KoApHostDialogParams {
    OXACORE_RX_DECLARE(OxaToolScheduleTagGetValueParams);

    explicit OxaToolScheduleTagGetValueParams(OxaUiPromptScheduleTagCreate& prompt);
    ~OxaToolScheduleTagGetValueParams() override;
    // Results that the module writes into the prompt land in the caller's object, which must
    // outlive this one.
    OxaUiPromptScheduleTagCreate& prompt() const { return m_prompt; }

private:
    OxaUiPromptScheduleTagCreate& m_prompt;
};

// The third argument adds a base class next to the parent: one id array here, three texts for
// OxaUiDlgSymbolNameParams. Without it, as with OxaUiPropertiesPaletteParams, __VA_OPT__ drops the
// comma as well, so the base list stays valid. __VA_OPT__ is a C++20 feature.
OXA_HOST_DIALOG_PARAMS(OxaUiPromptPolygonModifyParams, KoApHostDialogParams, public OxaHostDialogArrays<1>)
OXA_HOST_DIALOG_PARAMS(OxaUiDlgSymbolNameParams, KoApHostDialogParams, public OxaHostDialogTexts<3>)
OXA_HOST_DIALOG_PARAMS(OxaUiPropertiesPaletteParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiDlgMvBlockDefDictParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiDlgProfileDefDictParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiPromptGenericBlockModifyParams, KoApHostDialogParams,
                       public OxaHostDialogArrays<1>)
OXA_HOST_DIALOG_PARAMS(OxaUiPromptElevationLabelModifyParams, KoApHostDialogParams,
                       public OxaHostDialogArrays<1>)
OXA_HOST_DIALOG_PARAMS(OxaUiDlgSelectViewParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiDlgMaskBlockDefDictParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiPromptLayoutGrid2dModifyParams, KoApHostDialogParams,
                       public OxaHostDialogArrays<1>)
OXA_HOST_DIALOG_PARAMS(OxaUiPromptLayoutGrid3dModifyParams, KoApHostDialogParams,
                       public OxaHostDialogArrays<1>)
OXA_HOST_DIALOG_PARAMS(OxaUiCmdLayoutCurveSetLayoutCurveParams, KoApHostDialogParams)

class OXACORE_EXPORT OxaUiDlgProgressCancelParams : public KoApHostDialogParams {
    OXACORE_RX_DECLARE(OxaUiDlgProgressCancelParams);

    // Starts without an object: object() is null and ownsObject() false until setObject() is
    // called.
    OxaUiDlgProgressCancelParams();
    // Deletes the object when it was handed over with ownership.
    ~OxaUiDlgProgressCancelParams() override;
    // When ownsObject() is true, the object dies with this parameter object, or earlier when
    // setObject() puts a different one in its place. The caller must not delete it then.
    KoRxObject* object() const { return m_object; }
    bool ownsObject() const { return m_owned; }
    // An object handed over earlier with ownership is deleted.
    void setObject(KoRxObject* object, bool owned);

private:
    KoRxObject* m_object = nullptr;
    // Belongs to m_object and is replaced together with it; a true left over from an earlier
    // object would delete one that is still the caller's.
    bool m_owned = false;
};

// Two id arrays here, indices 0 and 1. Among the next classes, OxaUiShowInforBalloonParams2 with
// its five texts stands beside OxaUiShowInforBalloonParams and is not a child of it, so code for
// the three-text form does not accept it; OxaUiShowInforBalloonParams2Ex inherits the five texts
// from its parent.
OXA_HOST_DIALOG_PARAMS(OxaUiDlgGenerateSectionParams, KoApHostDialogParams, public OxaHostDialogArrays<2>)
OXA_HOST_DIALOG_PARAMS(OxaUiDlgMaterialDefDictParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiDlgHatchOverrideEditParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaDbMassElemParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiDlgNapkinSketchParams, KoApHostDialogParams, public OxaHostDialogTexts<1>)
OXA_HOST_DIALOG_PARAMS(OxaUiShowInforBalloonParams, KoApHostDialogParams, public OxaHostDialogTexts<3>)
OXA_HOST_DIALOG_PARAMS(OxaUiShowInforBalloonParams2, KoApHostDialogParams, public OxaHostDialogTexts<5>)
OXA_HOST_DIALOG_PARAMS(OxaUiShowInforBalloonParams2Ex, OxaUiShowInforBalloonParams2)
OXA_HOST_DIALOG_PARAMS(OxaUiCmdRedirectObsoleteParams, KoApHostDialogParams, public OxaHostDialogTexts<2>)
OXA_HOST_DIALOG_PARAMS(OxaToolUtilsIsToolActiveParams, KoApHostDialogParams)

class OXACORE_EXPORT OxaToolBaseMethodsParams : public KoApHostDialogParams {
    // Holds one reference to an interface and gives it back with Release(), in contrast to
    // OxaUiDlgProgressCancelParams, where delete is used and ownership is optional.
    OXACORE_RX_DECLARE(OxaToolBaseMethodsParams);

    OxaToolBaseMethodsParams();
    // Releases the interface it holds.
    ~OxaToolBaseMethodsParams() override;
    // Adds no reference: a caller that keeps the pointer beyond the life of this object, or past
    // the next setBaseObject(), has to take a reference of its own.
    IKovaBaseObject2* baseObject() const { return m_baseObject; }
    // Takes over one reference; an interface held before is released.
    void setBaseObject(IKovaBaseObject2* object);

private:
    IKovaBaseObject2* m_baseObject = nullptr;
};

// Most of these differ by runtime class alone; OxaUiDlgMaskBlockWSHTParams carries two texts and
// OxaDisplayTabNotificationManagerParams one. A class added here also needs a row in the list
// below, with the same parent, because its runtime class is defined and registered from that list.
OXA_HOST_DIALOG_PARAMS(OxaToolUtilsMacroReplaceParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaToolUtilsGetActiveToolSelectedScaleParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaToolUtilsGetActiveToolScaleListParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaIconBitmapLoadIconParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaToolBaseApplyPropertyParams, KoApHostDialogParams)
OXA_HOST_DIALOG_PARAMS(OxaUiDlgMaskBlockWSHTParams, KoApHostDialogParams, public OxaHostDialogTexts<2>)
OXA_HOST_DIALOG_PARAMS(OxaDisplayTabNotificationManagerParams, KoApHostDialogParams,
                       public OxaHostDialogTexts<1>)
OXA_HOST_DIALOG_PARAMS(OxaStreamBitmapFilledGetHandleParams, KoApHostDialogParams)

// The parameter classes with their parents, every parent before its children: the order in
// which the application registers them.
#define OXA_HOST_DIALOG_PARAM_CLASSES(X)                                                                     \
    X(OxaUiDlgGenericDefIdParams, KoApHostDialogParams)                                                      \
    X(kodbMakeDrawingPreviewParams, KoApHostDialogParams)                                                    \
    X(kodbMakeXrefDrawingPreviewParams, kodbMakeDrawingPreviewParams)                                        \
    X(OxaUiDlgPropertySetDefDictParams, KoApHostDialogParams)                                                \
    X(OxaUiDlgScheduleDataFormatDictParams, KoApHostDialogParams)                                            \
    X(OxaUiWshtEditScheduleDataParams, KoApHostDialogParams)                                                 \
    X(OxaUiWshtEditScheduleDataContainerParams, OxaUiWshtEditScheduleDataParams)                             \
    X(OxaUiWshtEditScheduleDataArrayParams, OxaUiWshtEditScheduleDataParams)                                 \
    X(OxaUiWshtEditScheduleDataContainerParams2, OxaUiWshtEditScheduleDataContainerParams)                   \
    X(OxaUiDlgScheduleRenumberParams, KoApHostDialogParams)                                                  \
    X(OxaUiDlgPropertyDataExtParams, KoApHostDialogParams)                                                   \
    X(OxaUiWshtTagWizardParams, KoApHostDialogParams)                                                        \
    X(OxaToolScheduleTagGetValueParams, KoApHostDialogParams)                                                \
    X(OxaUiPromptPolygonModifyParams, KoApHostDialogParams)                                                  \
    X(OxaUiDlgSymbolNameParams, KoApHostDialogParams)                                                        \
    X(OxaUiPropertiesPaletteParams, KoApHostDialogParams)                                                    \
    X(OxaUiDlgMvBlockDefDictParams, KoApHostDialogParams)                                                    \
    X(OxaUiDlgProfileDefDictParams, KoApHostDialogParams)                                                    \
    X(OxaUiPromptGenericBlockModifyParams, KoApHostDialogParams)                                             \
    X(OxaUiPromptElevationLabelModifyParams, KoApHostDialogParams)                                           \
    X(OxaUiDlgSelectViewParams, KoApHostDialogParams)                                                        \
    X(OxaUiDlgMaskBlockDefDictParams, KoApHostDialogParams)                                                  \
    X(OxaUiPromptLayoutGrid2dModifyParams, KoApHostDialogParams)                                             \
    X(OxaUiPromptLayoutGrid3dModifyParams, KoApHostDialogParams)                                             \
    X(OxaUiCmdLayoutCurveSetLayoutCurveParams, KoApHostDialogParams)                                         \
    X(OxaUiDlgProgressCancelParams, KoApHostDialogParams)                                                    \
    X(OxaUiDlgGenerateSectionParams, KoApHostDialogParams)                                                   \
    X(OxaUiDlgMaterialDefDictParams, KoApHostDialogParams)                                                   \
    X(OxaUiDlgHatchOverrideEditParams, KoApHostDialogParams)                                                 \
    X(OxaDbMassElemParams, KoApHostDialogParams)                                                             \
    X(OxaUiDlgNapkinSketchParams, KoApHostDialogParams)                                                      \
    X(OxaUiShowInforBalloonParams, KoApHostDialogParams)                                                     \
    X(OxaUiShowInforBalloonParams2, KoApHostDialogParams)                                                    \
    X(OxaUiShowInforBalloonParams2Ex, OxaUiShowInforBalloonParams2)                                          \
    X(OxaUiCmdRedirectObsoleteParams, KoApHostDialogParams)                                                  \
    X(OxaToolUtilsIsToolActiveParams, KoApHostDialogParams)                                                  \
    X(OxaToolBaseMethodsParams, KoApHostDialogParams)                                                        \
    X(OxaToolUtilsMacroReplaceParams, KoApHostDialogParams)                                                  \
    X(OxaToolUtilsGetActiveToolSelectedScaleParams, KoApHostDialogParams)                                    \
    X(OxaToolUtilsGetActiveToolScaleListParams, KoApHostDialogParams)                                        \
    X(OxaIconBitmapLoadIconParams, KoApHostDialogParams)                                                     \
    X(OxaToolBaseApplyPropertyParams, KoApHostDialogParams)                                                  \
    X(OxaUiDlgMaskBlockWSHTParams, KoApHostDialogParams)                                                     \
    X(OxaDisplayTabNotificationManagerParams, KoApHostDialogParams)                                          \
    X(OxaStreamBitmapFilledGetHandleParams, KoApHostDialogParams)

#undef OXA_HOST_DIALOG
#undef OXA_HOST_DIALOG_PARAMS

// The application's start registers the runtime classes of the parameter classes, every parent
// before its children (registering again changes nothing); its end removes them, children first.
OXACORE_EXPORT void oxaInitHostDialogParamClasses();
// Finds the classes by name in the class dictionary and deletes them, so objects of the parameter
// classes should be gone by then. Without a dictionary it does nothing.
OXACORE_EXPORT void oxaRemoveHostDialogParamClasses();
