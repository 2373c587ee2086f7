/*
 * Keeps a run of raw bytes and a version number in a database object. Bytes are copied on the way
 * in and on the way out, so callers and the record do not share a buffer. Filing uses the order
 * version, byte count, bytes, and the reading and writing methods must stay in step.
 */
#include "KoOxaBinRecord.h"

#include "db/KoDbFiler.h"

#include <cstring>

KORX_DEFINE_CREATABLE(KoOxaBinRecord, KoDbObject, L"KOOXA_BINRECORD", L"OxaBase70")

KoOxaBinRecord::~KoOxaBinRecord() = default;

Kova::ErrorStatus KoOxaBinRecord::getData(std::uint8_t*& data, std::uint32_t& length) const
{
    assertReadEnabled();
    length = static_cast<std::uint32_t>(m_data.size());
    // An empty record gives null, length 0 and eOk; otherwise the array is the caller's, to free
    // with delete[].
    data = nullptr;
    if (m_data.empty())
        return Kova::eOk;
    data = new std::uint8_t[m_data.size()];
    std::memcpy(data, m_data.data(), m_data.size());
    return Kova::eOk;
}

Kova::ErrorStatus KoOxaBinRecord::setData(const void* data, std::uint32_t length)
{
    // Null is accepted only with length 0, which empties the record.
    if (!data && length)
        return Kova::eNullObjectPointer;
    assertWriteEnabled();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_data.assign(bytes, bytes + length);
    m_version = kCurrentVersion;
    return Kova::eOk;
}

Kova::ErrorStatus KoOxaBinRecord::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbObject::dwgOutFields(f))
        return es;
    f->writeInt16(m_version);
    f->writeUInt32(static_cast<std::uint32_t>(m_data.size()));
    if (!m_data.empty())
        f->writeBytes(m_data.data(), static_cast<std::uint32_t>(m_data.size()));
    return f->filerStatus();
}

Kova::ErrorStatus KoOxaBinRecord::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbObject::dwgInFields(f))
        return es;
    std::int16_t version = 0;
    f->readInt16(&version);
    std::uint32_t n = 0;
    if (Kova::ErrorStatus es = f->readCount(&n))
        return es;
    // Filled locally and kept only once the filer reports success, so a failed read leaves the
    // former version and bytes.
    std::vector<std::uint8_t> data(n);
    if (n)
        f->readBytes(data.data(), n);
    if (Kova::ErrorStatus es = f->filerStatus())
        return es;
    m_version = version;
    m_data = std::move(data);
    return Kova::eOk;
}
