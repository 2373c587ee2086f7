// An object reference: shows another product entity of the drawing, placed by its own
// transform, with the reference's properties. Exploding the reference makes a placed copy of
// the entity it shows.
#pragma once

#include "OxaDbEntity.h"
#include "db/entities/KoDbEntityFilingDecl.h"

class OXABASE_EXPORT OxaDbEntRef : public OxaDbEntity {
    KORX_DECLARE(OxaDbEntRef);

    OxaDbEntRef() = default;
    OxaDbEntRef(KoDbObjectId referenced, const KoGeMatrix3d& xform) : m_ref(referenced), m_xform(xform) {}
    ~OxaDbEntRef() override;

    KoDbObjectId referencedId() const;
    // Status 3 for an id that is not a product entity (or the reference itself).
    Kova::ErrorStatus setReferencedId(KoDbObjectId id);
    KoGeMatrix3d xform() const;
    Kova::ErrorStatus setXform(const KoGeMatrix3d& xform);

    Kova::ErrorStatus getInsertCoordSystem(KoGeMatrix3d& ics) const override;
    // The referenced entity in the stream's view, whatever the representation; a reference
    // that reaches itself again draws nothing more.
    void drawRepresentation(OxaStreamKova* stream, OxaDispRepKind rep) override;
    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override;

    KODB_DECLARE_FILING()

private:
    KoDbObjectId m_ref;
    KoGeMatrix3d m_xform;
};
