#pragma once

#include "db/KoDbEntity.h"
#include "db/entities/KoDbEntityFilingDecl.h"
#include "db/entities/KoDbOwnedEntities.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeScale3d.h"
#include "ge/KoGeVector3d.h"

class KoDbAttribute;

// An insertion of a block: the block's entities drawn through the block
// transform, plus the attributes the reference owns.
class KoDbBlockReference : public KoDbEntity {
public:
    KORX_DECLARE(KoDbBlockReference);
    KODB_DECLARE_FILING()

    KoDbBlockReference() = default;
    KoDbBlockReference(const KoGePoint3d& position, const KoDbObjectId& blockTableRecord);
    ~KoDbBlockReference() override;

    KoDbObjectId blockTableRecord() const;
    // A reference in a block may not lead back to it: eSelfReference.
    Kova::ErrorStatus setBlockTableRecord(const KoDbObjectId& id);
    KoGePoint3d position() const;
    Kova::ErrorStatus setPosition(const KoGePoint3d& p);
    KoGeScale3d scaleFactors() const;
    // A zero factor is refused.
    Kova::ErrorStatus setScaleFactors(const KoGeScale3d& s);
    double rotation() const;
    Kova::ErrorStatus setRotation(double a);
    KoGeVector3d normal() const;
    Kova::ErrorStatus setNormal(const KoGeVector3d& n);

    // Block coordinates to world: move the block's base point to the
    // origin, scale, rotate in the reference's plane, move to the position.
    KoGeMatrix3d blockTransform() const;
    // Takes position, normal, rotation and scale from a matrix without
    // shear; eCannotScaleNonUniformly otherwise.
    Kova::ErrorStatus setBlockTransform(const KoGeMatrix3d& m);
    // Whether a reference can take the matrix (setBlockTransform would succeed), without taking it.
    static bool canTakeBlockTransform(const KoGeMatrix3d& m);
    // The reference's coordinate system: position, plane and rotation,
    // without the scale.
    KoGeMatrix3d ecs() const;
    void getEcs(KoGeMatrix3d& ecs) const override;
    Kova::ErrorStatus getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const override;

    // Appends an attribute the reference then owns. In a database the
    // attribute is added to it and its id returned (the caller closes the
    // attribute); otherwise it is kept until the reference is added.
    Kova::ErrorStatus appendAttribute(KoDbAttribute* attribute);
    Kova::ErrorStatus appendAttribute(KoDbObjectId& attributeId, KoDbAttribute* attribute);
    // The owned attributes, in order; the caller deletes the iterator.
    KoDbObjectIterator* attributeIterator() const;
    // Ids of the attributes (empty when none or not in a database).
    KoDbObjectIdArray attributeIds() const;
    KoDbObjectId sequenceEndId() const;

    bool worldDraw(KoGiWorldDraw* wd) override;
    // Also moves the attributes.
    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override;
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override;
    // The block's entities through the block transform; constant attribute
    // definitions stay, the others give way to the reference's visible
    // attributes, which come back as single-line texts.
    Kova::ErrorStatus explode(KoRxObjectArray& entitySet) const override;
    void list() const override;

    // The block, read without an open: for the database's own walks over its blocks.
    KoDbObjectId kohostBlock() const { return m_block; }

protected:
    // The owned entities go with the owner: into the database when it is
    // closed there, erased and unerased with it.
    Kova::ErrorStatus subClose() override;
    Kova::ErrorStatus subErase(bool erasing) override;
    friend kohost::KoDbOwnedEntities* kohost::ownedEntities(const KoDbEntity*);
    kohost::KoDbOwnedEntities m_attributes;

private:
    KoDbObjectId m_block;
    KoGePoint3d m_position{0, 0, 0};
    KoGeScale3d m_scale{1, 1, 1};
    double m_rotation = 0;
    KoGeVector3d m_normal{0, 0, 1};
};

// A rectangular array of one block: columns along the reference's X axis,
// rows along its Y axis, both in block-transform space.
class KoDbMInsertBlock : public KoDbBlockReference {
public:
    KORX_DECLARE(KoDbMInsertBlock);
    KODB_DECLARE_FILING()

    KoDbMInsertBlock() = default;
    KoDbMInsertBlock(const KoGePoint3d& position, const KoDbObjectId& blockTableRecord, std::int16_t columns,
                     std::int16_t rows, double columnSpacing, double rowSpacing);

    std::int16_t columns() const;
    Kova::ErrorStatus setColumns(std::int16_t n);
    std::int16_t rows() const;
    Kova::ErrorStatus setRows(std::int16_t n);
    double columnSpacing() const;
    Kova::ErrorStatus setColumnSpacing(double d);
    double rowSpacing() const;
    Kova::ErrorStatus setRowSpacing(double d);

    bool worldDraw(KoGiWorldDraw* wd) override;
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override;
    Kova::ErrorStatus explode(KoRxObjectArray& entitySet) const override;

private:
    // Calls fn(block transform) for each copy, row by row, until it answers false; with cornersOnly
    // for the copies at the array's corners alone. Copies are made one at a time: an array may
    // hold a thousand million.
    template <class Fn>
    void forEachCopy(Fn fn, bool cornersOnly = false) const;

    std::int16_t m_columns = 1;
    std::int16_t m_rows = 1;
    double m_columnSpacing = 0;
    double m_rowSpacing = 0;
};
