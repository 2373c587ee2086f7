#include "OxaDbDictRecord.h"
#include "OxaDict.h"

KORX_DEFINE_CREATABLE(OxaDbDictRecord, OxaDbObject, L"OXA_DICT_RECORD", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDict, KoDbDictionary, L"OXA_DICTIONARY", L"OxaBase70")

OxaDbDictRecord::~OxaDbDictRecord() = default;
OxaDict::~OxaDict() = default;
