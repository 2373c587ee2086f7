// Multi-view blocks: the references placed in drawings, their definitions (styles) and the definitions'
// dictionary.
#pragma once

#include "OxaDbDictRecord.h"
#include "OxaDbEntity.h"
#include "OxaDict.h"

class OXABASE_EXPORT OxaDbMvBlockRef : public OxaDbEntity {
    KORX_DECLARE(OxaDbMvBlockRef);

    OxaDbMvBlockRef() = default;
    ~OxaDbMvBlockRef() override;
};

class OXABASE_EXPORT OxaDbMvBlockDef : public OxaDbDictRecord {
    KORX_DECLARE(OxaDbMvBlockDef);

    OxaDbMvBlockDef() = default;
    ~OxaDbMvBlockDef() override;
};

class OXABASE_EXPORT OxaDictMvBlockDef : public OxaDict {
    KORX_DECLARE(OxaDictMvBlockDef);

    OxaDictMvBlockDef() = default;
    ~OxaDictMvBlockDef() override;
};
