// A drawing object holding one block of bytes, as the product's data sections keep their
// archived forms in the drawing.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "db/KoDbObject.h"

#include <cstdint>
#include <vector>

class OXABASE_EXPORT KoOxaBinRecord : public KoDbObject {
    KORX_DECLARE(KoOxaBinRecord);

    // Records made by this version; older ones carry their data in an earlier form.
    static constexpr std::int16_t kCurrentVersion = 22;

    KoOxaBinRecord() = default;
    ~KoOxaBinRecord() override;

    // A copy of the bytes, allocated with new[] (the caller deletes it); null when there are none.
    Kova::ErrorStatus getData(std::uint8_t*& data, std::uint32_t& length) const;
    // Needs the record open for write; marks it as of the current version.
    Kova::ErrorStatus setData(const void* data, std::uint32_t length);
    std::uint32_t length() const { return static_cast<std::uint32_t>(m_data.size()); }
    std::int16_t version() const { return m_version; }

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

private:
    std::int16_t m_version = kCurrentVersion;
    std::vector<std::uint8_t> m_data;
};
