#include "OxaDbProfileDef.h"

KORX_DEFINE_CREATABLE(OxaDbProfileDef, OxaDbDictRecord, L"OXA_DB_PROFILE_DEF", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDictProfileDef, OxaDict, L"OXA_DICT_PROFILE_DEF", L"OxaBase70")

OxaDbProfileDef::~OxaDbProfileDef() = default;
OxaDictProfileDef::~OxaDictProfileDef() = default;
