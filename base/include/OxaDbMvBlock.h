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
#include "ge/KoGePoint3d.h"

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

    Kova::ErrorStatus getInsertCoordSystem(KoGeMatrix3d& ics) const override;
    void drawRepresentation(OxaStreamKova* stream, OxaDispRepKind rep) override;
    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override;
    void list() const override;

    KODB_DECLARE_FILING()

private:
    KoDbObjectId m_def;
    KoGePoint3d m_position{0, 0, 0};
    double m_rotation = 0;
    double m_scale = 1;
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
