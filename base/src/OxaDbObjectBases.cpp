/*
 * Registers the base classes for named records and their dictionaries, and files the record's
 * part, on which derived records build by calling this level first.
 */
#include "OxaDbDictRecord.h"
#include "OxaDict.h"

#include "OxaDbFiling.h"

KORX_DEFINE_CREATABLE(OxaDbDictRecord, OxaDbObject, L"OXA_DICT_RECORD", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDict, KoDbDictionary, L"OXA_DICTIONARY", L"OxaBase70")

namespace {
constexpr std::int16_t kRecordVersion = 1;
} // namespace

OxaDbDictRecord::~OxaDbDictRecord() = default;
OxaDict::~OxaDict() = default;

Kova::ErrorStatus OxaDbDictRecord::setAlternateName(const wchar_t* name)
{
    assertWriteEnabled();
    // Null clears the alternate name.
    m_alternateName = name ? name : L"";
    return Kova::eOk;
}

OXADB_FILING(OxaDbDictRecord, OxaDbObject, kRecordVersion)
