// A two-dimensional layout grid: grid lines in its own plane, placed by its entity coordinate
// system. Its custom grid holds grid lines of any shape.
#pragma once

#include "OxaDbEntity.h"
#include "OxaGeCustomGrid.h"
#include "ge/KoGeMatrix3d.h"

class OXABASE_EXPORT OxaDbLayoutGrid2d : public OxaDbEntity {
    KORX_DECLARE(OxaDbLayoutGrid2d);

    OxaDbLayoutGrid2d() = default;
    ~OxaDbLayoutGrid2d() override;

    // Changing it needs the grid open for write (or not yet in a drawing).
    OxaGeCustomGrid* customGrid();
    const OxaGeCustomGrid* customGrid() const { return &m_custom; }

    void getEcs(KoGeMatrix3d& ecs) const override;
    // The plane-to-world transform of the grid.
    Kova::ErrorStatus setPlacement(const KoGeMatrix3d& planeToWorld);

    void drawRepresentation(OxaStreamKova* stream, OxaDispRepKind rep) override;
    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override;

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;
    Kova::ErrorStatus dxfOutFields(KoDbDxfFiler* filer) const override;

private:
    KoGeMatrix3d m_ecs;
    OxaGeCustomGrid m_custom;
};
