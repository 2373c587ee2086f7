// Protocol extension of an entity class: whether the constraint bar of a geometric constraint
// on its objects is shown. Runtime class "koedConstrBarVisibilityPE"; attached with addX.
#pragma once

#include "rx/KoRxClass.h"

class KoGeomConstraint;

class koedConstrBarVisibilityPE : public KoRxObject {
    KORX_DECLARE(koedConstrBarVisibilityPE);
    ~koedConstrBarVisibilityPE() override;
    // The host shows the bar when there is no extension; an extension decides otherwise.
    virtual bool isConstrBarVisible(const KoGeomConstraint* /*constraint*/) { return true; }
};
