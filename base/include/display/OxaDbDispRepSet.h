// Display representations and their sets, as far as in-place editing needs them: a set names
// the representations a display configuration draws objects with, and an in-place edit
// profile has a representation of its own that every set must hold while it is edited.
#pragma once

#include "OxaBaseExport.h"
#include "OxaDbEntity.h"
#include "OxaDbObject.h"
#include "OxaDbProfileGeo.h"

class OXABASE_EXPORT OxaDbDispRep : public OxaDbObject {
    KORX_DECLARE(OxaDbDispRep);
    OxaDbDispRep() = default;
    ~OxaDbDispRep() override;
};

class OXABASE_EXPORT OxaDbDispRepEditInPlaceProfile : public OxaDbDispRep {
    KORX_DECLARE(OxaDbDispRepEditInPlaceProfile);
    OxaDbDispRepEditInPlaceProfile() = default;
    ~OxaDbDispRepEditInPlaceProfile() override;
};

// The representation multi-view block references draw with; grips name it as the one they
// belong to.
class OXABASE_EXPORT OxaDbDispRepMvBlockRef : public OxaDbDispRep {
    KORX_DECLARE(OxaDbDispRepMvBlockRef);
    OxaDbDispRepMvBlockRef() = default;
    ~OxaDbDispRepMvBlockRef() override;
};

// The representation layout curves draw with.
class OXABASE_EXPORT OxaDbDispRepLayoutCurve : public OxaDbDispRep {
    KORX_DECLARE(OxaDbDispRepLayoutCurve);
    OxaDbDispRepLayoutCurve() = default;
    ~OxaDbDispRepLayoutCurve() override;
};

class OXABASE_EXPORT OxaDbDispRepSet : public OxaDbObject {
    KORX_DECLARE(OxaDbDispRepSet);
    OxaDbDispRepSet() = default;
    ~OxaDbDispRepSet() override;

    bool findView(const KoDbObjectId& dispRepId) const;
    // eDuplicateKey when the set holds it already.
    Kova::ErrorStatus appendView(const KoDbObjectId& dispRepId);
    const KoDbObjectIdArray& views() const;

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

private:
    KoDbObjectIdArray m_views;
};

// The temporary profile a profile definition's in-place edit shows: its base profile is the
// profile being edited.
class OXABASE_EXPORT OxaDbEditInPlaceProfile : public OxaDbProfileGeo {
    KORX_DECLARE(OxaDbEditInPlaceProfile);
    OxaDbEditInPlaceProfile() = default;
    ~OxaDbEditInPlaceProfile() override;
};
