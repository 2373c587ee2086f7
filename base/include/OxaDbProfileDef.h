// Profile definitions (styles) and their dictionary.
#pragma once

#include "OxaDbDictRecord.h"
#include "OxaDict.h"

// Declares no fields or filing of its own beyond the base record; its own class sets it apart from
// other style records.
class OXABASE_EXPORT OxaDbProfileDef : public OxaDbDictRecord {
    KORX_DECLARE(OxaDbProfileDef);

    OxaDbProfileDef() = default;
    ~OxaDbProfileDef() override;
};

// Unlike OxaDictMvBlockDef, it offers no dictionary name or lookup, so a caller needs the
// dictionary's id from elsewhere.
class OXABASE_EXPORT OxaDictProfileDef : public OxaDict {
    KORX_DECLARE(OxaDictProfileDef);

    OxaDictProfileDef() = default;
    ~OxaDictProfileDef() override;
};
