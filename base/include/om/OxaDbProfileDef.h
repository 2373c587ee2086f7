// Profile definitions (styles) and their dictionary. A profile definition holds a plane profile
// (one outer ring and its voids) and the profile's insertion point.
#pragma once

#include "OxaDbDictRecord.h"
#include "OxaDict.h"
#include "OxaGeProfile.h"
#include "ge/KoGePoint2d.h"

class OXABASE_EXPORT OxaDbProfileDef : public OxaDbDictRecord {
    KORX_DECLARE(OxaDbProfileDef);

    OxaDbProfileDef() = default;
    ~OxaDbProfileDef() override;

    // Takes a copy of a valid profile, its coordinates moved so that the insertion point becomes
    // the origin when moveToInsertionPoint (kept as given otherwise). Status 3 for a profile that
    // is not valid (nothing changes). Needs the definition open for write.
    Kova::ErrorStatus setProfile(const OxaGeProfile& profile, const KoGePoint2d& insertionPoint,
                                 bool moveToInsertionPoint);
    const OxaGeProfile& profile() const;
    // Where the profile was inserted from, in the coordinates it was given in.
    KoGePoint2d insertionPoint() const;

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

private:
    OxaGeProfile m_profile;
    KoGePoint2d m_insertion;
};

class OXABASE_EXPORT OxaDictProfileDef : public OxaDict {
    KORX_DECLARE(OxaDictProfileDef);

    OxaDictProfileDef() = default;
    ~OxaDictProfileDef() override;
};
