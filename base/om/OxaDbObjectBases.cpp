/*
 * Registers the dictionary record and dictionary classes, and sets and files the record's two
 * texts. Writing puts out the version, the alternate name and the description in that order, and
 * reading follows the same order.
 */
#include "OxaDbDictRecord.h"
#include "OxaDict.h"

#include "OxaDbFiling.h"

KORX_DEFINE_CREATABLE(OxaDbDictRecord, OxaDbObject, L"OXA_DICT_RECORD", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDict, KoDbDictionary, L"OXA_DICTIONARY", L"OxaBase70")

namespace {
// 2: the description follows the alternate name.
constexpr std::int16_t kRecordVersion = 2;
} // namespace

OxaDbDictRecord::~OxaDbDictRecord() = default;
OxaDict::~OxaDict() = default;

Kova::ErrorStatus OxaDbDictRecord::setAlternateName(const wchar_t* name)
{
    assertWriteEnabled();
    // A std::wstring cannot be assigned from a null pointer, so null is stored as an empty text.
    m_alternateName = name ? name : L"";
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbDictRecord::setDescription(const wchar_t* text)
{
    assertWriteEnabled();
    m_description = text ? text : L"";
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbDictRecord::dwgInFields(KoDbDwgFiler* filer)
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgInFields(filer))
        return es;
    std::int16_t version = 0;
    if (Kova::ErrorStatus es = oxadb::readVersion(filer, kRecordVersion, version))
        return es;
    // Read into locals first: if the filer reports an error, both members keep their earlier
    // texts.
    std::wstring alternate, description;
    filer->readString(alternate);
    // A version 1 record ends after the alternate name, so its description comes out empty.
    if (version >= 2)
        filer->readString(description);
    if (Kova::ErrorStatus es = filer->filerStatus())
        return es;
    m_alternateName = std::move(alternate);
    m_description = std::move(description);
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbDictRecord::dwgOutFields(KoDbDwgFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgOutFields(filer))
        return es;
    filer->writeInt16(kRecordVersion);
    filer->writeString(m_alternateName);
    filer->writeString(m_description);
    return filer->filerStatus();
}
