// Inserts a block reference: the reference follows the cursor while its insertion point is
// dragged, then turns about that point, and is added to the current space with its attributes
// filled in, its annotation scale applied and, on request, the attribute editor opened.
#pragma once

#include "OxaAnnotationUtil.h"
#include "Prompt/OxaUiPromptAngleDynamic.h"
#include "Prompt/OxaUiPromptPointDynamic.h"
#include "Prompt/OxaUiPromptSheet.h"
#include "db/KoDbObjectId.h"
#include "ge/KoArray.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGeScale3d.h"

#include <map>
#include <string>

class KoDbBlockReference;
class KoDbDatabase;
class KoDbAttribute;
class KoDbAnnotationScale;
class KoDbObject;

class OXACORE_EXPORT OxaUiPromptBlockReference : public OxaUiPromptSheet {
public:
    // 0: the rotation is not asked.
    using RotationPrompt = std::int32_t;
    // 0: the attribute editor is never opened.
    using AttributePrompt = std::int32_t;

    explicit OxaUiPromptBlockReference(KoDbDatabase* db = nullptr);
    ~OxaUiPromptBlockReference() override;

    std::int8_t onInit() override;
    std::int8_t onOk(OxaUiPrompt* prompt) override;
    std::int8_t onNone(OxaUiPrompt* prompt) override;
    std::int8_t onKeyWord(OxaUiPrompt* prompt) override;
    std::int8_t onUpdate(OxaUiPrompt* prompt) override;
    std::int8_t onDraw(OxaUiPrompt* prompt, OxaStreamKova* stream) override;
    using OxaUiPromptSheet::onDraw;
    using OxaUiPromptSheet::onUpdate;

    void setBlock(const KoDbObjectId& block) { m_block = block; }
    // An unknown name leaves no block.
    void setBlock(const wchar_t* name);
    // In the sheet's UCS.
    void setInsertionPoint(const KoGePoint3d& point) { m_insertionPoint = point; }
    const KoGePoint3d& insertionPoint() const { return m_insertionPoint; }
    void setPromptForInsertion(bool prompt) { m_promptForInsertion = prompt; }
    void setRotation(double rotation) { m_rotation = rotation; }
    double rotation() const { return m_rotation; }
    void setPromptForRotation(RotationPrompt prompt) { m_rotationAsk = prompt; }
    void setScale(const KoGeScale3d& scale) { m_scale = scale; }
    const KoGeScale3d& scale() const { return m_scale; }
    // Without a point or a rotation to ask, false adds the reference at once, true adds none.
    void setPromptForScale(bool prompt) { m_promptForScale = prompt; }
    void setPromptForAttributes(AttributePrompt prompt) { m_attributePrompt = prompt; }
    void setAttributeTextAngle(OxaAttributeTextAngle::Type type) { m_textAngle = type; }
    void setTextRotation(double rotation, bool set)
    {
        m_textRotation = rotation;
        m_textRotationSet = set;
    }
    // Null: each definition's own style.
    void setAttributeTextStyle(const KoDbObjectId& style) { m_textStyle = style; }
    // 0: no annotation scale of its own. Otherwise the scale of factor 1 / scale, made with
    // the name and units when the drawing lacks it.
    void setAnnoScale(double scale, const wchar_t* name, double paperUnits, double drawingUnits);
    // The value of every attribute.
    void setAttributeDefault(const wchar_t* value);
    // The value of the attributes of the tag (letter case ignored).
    void setAttributeDefault(const wchar_t* tag, const wchar_t* value);
    void setInsertionPromptString(const wchar_t* text);
    void setRotationPromptString(const wchar_t* text);
    void setScalePromptString(const wchar_t* text) { m_scaleText = OxaRmCString(text); }
    void setLayerKey(const wchar_t* key) { m_layerKey = OxaRmCString(key); }
    // With a non-empty list, the attributes of these definitions are added once the reference
    // is in the drawing, the others before.
    void setAttributesAfterAppend(bool after, const KoDbObjectIdArray& definitions);
    void setTransformToWorld(bool transform) { m_transformToWorld = transform; }

    const KoDbObjectId& objectId() const { return m_newReference; }
    const KoDbObjectIdArray& appendedAttributeIds() const { return m_appendedAttributes; }
    // The reference shown while the sheet runs; null before onInit and once added.
    const KoDbBlockReference* preview() const { return m_preview; }

    KoGePoint3d ucsToWcs(const KoGePoint3d& p) const { return m_ucsToWcs * p; }
    KoGePoint3d wcsToUcs(const KoGePoint3d& p) const { return m_wcsToUcs * p; }

    bool addBlock();
    void addAttributesToBlock(const KoDbObjectIdArray& definitions, bool& attributesAdded, KoDbObjectIdArray* ids);
    void updateAnnotative(KoDbAttribute* attribute) const;
    bool popupAttributeEditDialogBox();

private:
    // The preview in world coordinates for a moment: streamed, then brought back to the UCS.
    void streamPreview(OxaStreamKova* stream);
    // The drawing's scale of factor 1 / the annotation scale; null when none. The caller deletes it.
    KoDbAnnotationScale* ownScale() const;
    bool isAnnotative(const KoDbObject* obj) const;

    OxaUiPromptPointDynamic m_insertionPrompt;
    OxaUiPromptAngleDynamic m_rotationPrompt;
    OxaRmCString m_insertionText;
    OxaRmCString m_scaleText;
    OxaRmCString m_rotationText;
    bool m_promptForInsertion = true;
    bool m_promptForScale = true;
    RotationPrompt m_rotationAsk = 1;
    AttributePrompt m_attributePrompt = 2;
    double m_rotation = 0.0;
    double m_annoScale = 0.0;
    OxaRmCString m_annoScaleName;
    double m_paperUnits = 1.0, m_drawingUnits = 1.0;
    bool m_textRotationSet = false;
    double m_textRotation = 0.0;
    KoGePoint3d m_insertionPoint;
    KoGeScale3d m_scale{1.0, 1.0, 1.0};
    OxaRmCString m_layerKey;
    bool m_attributesAfterAppend = false;
    bool m_transformToWorld = true;
    KoDbBlockReference* m_preview = nullptr;
    KoDbObjectId m_block;
    KoDbObjectId m_newReference;
    KoDbObjectId m_textStyle;
    OxaAttributeTextAngle::Type m_textAngle = OxaAttributeTextAngle::Type(0);
    std::map<std::wstring, std::wstring> m_tagDefaults; // upper-case tag -> value
    OxaRmCString m_attributeDefault;
    KoGeMatrix3d m_ucsToWcs, m_wcsToUcs;
    double m_ecsAngle = 0.0;
    KoDbDatabase* m_db;
    KoDbObjectIdArray m_definitions = KoDbObjectIdArray(0, 8);
    KoDbObjectIdArray m_appendedAttributes = KoDbObjectIdArray(0, 8);
    bool m_attributesAdded = false;
};
