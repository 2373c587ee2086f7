// Mask blocks: the references placed in drawings, their definitions (styles) and the definitions' dictionary.
#pragma once

#include "OxaDbDictRecord.h"
#include "OxaDbEntity.h"
#include "OxaDict.h"

class OXABASE_EXPORT OxaDbMaskBlockRef : public OxaDbEntity {
    KORX_DECLARE(OxaDbMaskBlockRef);

    OxaDbMaskBlockRef() = default;
    ~OxaDbMaskBlockRef() override;
};

class OXABASE_EXPORT OxaDbMaskBlockDef : public OxaDbDictRecord {
    KORX_DECLARE(OxaDbMaskBlockDef);

    OxaDbMaskBlockDef() = default;
    ~OxaDbMaskBlockDef() override;
};

class OXABASE_EXPORT OxaDictMaskBlockDef : public OxaDict {
    KORX_DECLARE(OxaDictMaskBlockDef);

    OxaDictMaskBlockDef() = default;
    ~OxaDictMaskBlockDef() override;
};
