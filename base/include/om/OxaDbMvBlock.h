// Multi-view blocks: the references placed in drawings, their definitions (styles) and the
// definitions' dictionary "OXA_MVBLOCK_DEFS". A definition names a block for each view kind;
// a reference shows, placed by its position, rotation and scale, the block of the view it is
// seen in: the top view's in a plan, else the view's own (the other-directions block, then the
// top view's, where the view has none).
#pragma once

#include "OxaDbDictRecord.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbEntity.h"
#include "OxaDict.h"
#include "db/entities/KoDbEntityFilingDecl.h"
#include "ge/KoArray.h"
#include "ge/KoGePoint3d.h"

#include <memory>
#include <string>
#include <vector>

class KoDbAttribute;
class KoDbMText;
class OxaDbAnchorTagToEnt;
class OxaDbMvBlockRef;

// One attribute of a view block instance: a single-line text in the block's own coordinates,
// with the name shown to the user and the width its multi-line form wraps at.
class OXABASE_EXPORT OxaMvBlockAttribute {
public:
    // Takes the text over (null makes an empty one).
    OxaMvBlockAttribute(const wchar_t* name, KoDbAttribute* text, double mlattWidth = 0);
    ~OxaMvBlockAttribute();
    OxaMvBlockAttribute(const OxaMvBlockAttribute&) = delete;
    OxaMvBlockAttribute& operator=(const OxaMvBlockAttribute&) = delete;

    const std::wstring& name() const { return m_name; }
    const KoDbAttribute* attributeForRead() const { return m_text.get(); }
    // Null unless the reference that holds the attribute is open for write.
    KoDbAttribute* attributeForWrite();
    double mlattWidth() const { return m_mlattWidth; }
    // The corners of the text's box, block coordinates, in the order top left, top right,
    // bottom left, bottom right; 3 for an empty text.
    Kova::ErrorStatus getMlattAttributeBoundingPoints(KoArray<KoGePoint3d>& corners) const;
    // The multi-line form of a text, wrapped at the width, which the caller deletes; null for
    // none or an empty text.
    static KoDbMText* createMtextAttribute(const KoDbAttribute* text, double width);

private:
    friend class OxaMvBlockViewInstance;
    friend class OxaDbMvBlockRef;
    OxaDbMvBlockRef* m_owner = nullptr;
    std::wstring m_name;
    std::unique_ptr<KoDbAttribute> m_text;
    double m_mlattWidth;
};

// What a reference shows of one of its view blocks: an offset (world) and the attributes.
class OXABASE_EXPORT OxaMvBlockViewInstance {
public:
    explicit OxaMvBlockViewInstance(KoDbObjectId viewBlock) : m_viewBlock(viewBlock) {}

    KoDbObjectId viewBlockId() const { return m_viewBlock; }
    KoGeVector3d offset() const { return m_offset; }
    // The reference must be open for write.
    void setOffset(const KoGeVector3d& offset);
    int numAttributes() const { return static_cast<int>(m_attributes.size()); }
    // Null out of range.
    OxaMvBlockAttribute* attributeAt(int index) const;
    // Takes the attribute over; its index.
    int appendAttribute(OxaMvBlockAttribute* attribute);

private:
    friend class OxaDbMvBlockRef;
    OxaDbMvBlockRef* m_owner = nullptr;
    KoDbObjectId m_viewBlock;
    KoGeVector3d m_offset{0, 0, 0};
    std::vector<std::unique_ptr<OxaMvBlockAttribute>> m_attributes;
};

class OXABASE_EXPORT OxaDbMvBlockRef : public OxaDbEntity {
    KORX_DECLARE(OxaDbMvBlockRef);

    OxaDbMvBlockRef() = default;
    OxaDbMvBlockRef(KoDbObjectId definition, const KoGePoint3d& position, double rotation = 0,
                    double scale = 1);
    ~OxaDbMvBlockRef() override;

    KoDbObjectId styleId() const override { return definitionId(); }
    KoDbObjectId definitionId() const;
    // Status 3 for an id that is no multi-view block definition.
    Kova::ErrorStatus setDefinitionId(KoDbObjectId id);
    KoGePoint3d position() const;
    double rotation() const;
    double scale() const;
    // Status 3 for a scale not above 0.
    Kova::ErrorStatus setPlacement(const KoGePoint3d& position, double rotation, double scale);
    // The block shown for a representation seen from a direction; null when none.
    KoDbObjectId viewBlockFor(OxaDispRepKind rep, const KoGeVector3d& viewDir) const;

    // The instance of a view block; null when the reference has none for it.
    OxaMvBlockViewInstance* getViewBlock(KoDbObjectId viewBlock) const;
    // The instance of a view block, added when missing (open for write).
    OxaMvBlockViewInstance* addViewBlock(KoDbObjectId viewBlock);
    // Whether the reference is sized by the drawing's annotation scale; the flag asks whether
    // only a set scale counts.
    virtual bool isAnnotative(bool requireScale) const;
    // The annotation scale (its unique identifier) the reference is annotated at; 0 for none.
    std::int64_t annoScaleId() const;
    // On with a scale identifier, off with 0; status 3 for a negative one.
    Kova::ErrorStatus setAnnoScaleId(std::int64_t scaleId);
    // The placement without the scale: position and rotation.
    void getEcs(KoGeMatrix3d& ecs) const override;
    // The placement at the current annotation scale (the same placement: the reference keeps
    // one for every scale).
    Kova::ErrorStatus getScaleDependentEcs(KoGeMatrix3d& ecs) const;
    // The scaling part of the placement.
    KoGeMatrix3d scaleFactorsMatrix() const;
    // An annotative reference takes the annotation scale its drawing (the working one when the
    // reference is in none) shows now; another is left alone.
    Kova::ErrorStatus updateAnnotative();

    // The anchor that ties the reference, as a tag, to the object it labels; null for none.
    KoDbObjectId anchorId() const;
    // Gives the reference a new anchor, not yet in the drawing: it is added, owned by the
    // reference, and starts following its object; the old anchor is erased. The reference
    // must be in a drawing and open for write.
    Kova::ErrorStatus setAnchor(OxaDbAnchorTagToEnt* anchor);

    Kova::ErrorStatus getInsertCoordSystem(KoGeMatrix3d& ics) const override;
    void drawRepresentation(OxaStreamKova* stream, OxaDispRepKind rep) override;
    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override;
    void list() const override;

    KODB_DECLARE_FILING()

private:
    template <class Io> void fileInstances(Io& io);

    KoDbObjectId m_def;
    KoGePoint3d m_position{0, 0, 0};
    double m_rotation = 0;
    double m_scale = 1;
    std::int64_t m_annoScale = 0;
    std::vector<std::unique_ptr<OxaMvBlockViewInstance>> m_instances;
    KoDbObjectId m_anchor;
};

class OXABASE_EXPORT OxaDbMvBlockDef : public OxaDbDictRecord {
    KORX_DECLARE(OxaDbMvBlockDef);

    OxaDbMvBlockDef() = default;
    ~OxaDbMvBlockDef() override;

    KoDbObjectId viewBlock(OxaDbDispRepConfig::ViewKind kind) const;
    // Status 3 for a kind out of range or an id that is not a block of the drawing.
    Kova::ErrorStatus setViewBlock(OxaDbDispRepConfig::ViewKind kind, KoDbObjectId block);

    KODB_DECLARE_FILING()

private:
    KoDbObjectId m_blocks[OxaDbDispRepConfig::kViewKinds];
};

class OXABASE_EXPORT OxaDictMvBlockDef : public OxaDict {
    KORX_DECLARE(OxaDictMvBlockDef);

    OxaDictMvBlockDef() = default;
    ~OxaDictMvBlockDef() override;

    static const wchar_t* dictionaryName() { return L"OXA_MVBLOCK_DEFS"; }
    // The drawing's dictionary of definitions, made when asked and missing; null otherwise.
    static KoDbObjectId dictionaryId(KoDbDatabase* db, bool create);
};
