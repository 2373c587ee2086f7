#include "OxaDbMaskBlock.h"

KORX_DEFINE_CREATABLE(OxaDbMaskBlockRef, OxaDbEntity, L"OXA_DB_MASK_BLOCK_REF", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDbMaskBlockDef, OxaDbDictRecord, L"OXA_DB_MASK_BLOCK_DEF", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDictMaskBlockDef, OxaDict, L"OXA_DICT_MASK_BLOCK_DEF", L"OxaBase70")

OxaDbMaskBlockRef::~OxaDbMaskBlockRef() = default;
OxaDbMaskBlockDef::~OxaDbMaskBlockDef() = default;
OxaDictMaskBlockDef::~OxaDictMaskBlockDef() = default;
