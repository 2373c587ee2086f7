#include "OxaDbMvBlock.h"

KORX_DEFINE_CREATABLE(OxaDbMvBlockRef, OxaDbEntity, L"OXA_DB_MV_BLOCK_REF", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDbMvBlockDef, OxaDbDictRecord, L"OXA_DB_MV_BLOCK_DEF", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDictMvBlockDef, OxaDict, L"OXA_DICT_MV_BLOCK_DEF", L"OxaBase70")

OxaDbMvBlockRef::~OxaDbMvBlockRef() = default;
OxaDbMvBlockDef::~OxaDbMvBlockDef() = default;
OxaDictMvBlockDef::~OxaDictMvBlockDef() = default;
