// What associative dimensions may measure on the product's located objects: their conceptual
// curves, the lines the object stands for (its footprint along its direction) rather than
// what it draws. Attached to OxaDbGeo while the base services live.
#pragma once

#include "OxaBaseExport.h"
#include "assoc/KoDbDimAssocPE.h"
#include "ge/KoArray.h"

class KoGeCurve2d;
class OxaDbGeo;

class OXABASE_EXPORT OxaDbAssocDimPE : public KoDbDimAssocPE {
public:
    KORX_DECLARE(OxaDbAssocDimPE);

    // Appends new 2D curves in the object's own coordinate system (getEcs), which the caller
    // owns and deletes. Status 3 for no object.
    virtual Kova::ErrorStatus getConceptualCurves(const OxaDbGeo* geo, KoArray<KoGeCurve2d*>& curves) const;

    static void attach();
    static void detach();
};
