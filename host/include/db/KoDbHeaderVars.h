// Header variables of a drawing: one typed table, filed with the drawing. The editor's
// per-drawing system variables read and write through it.
#pragma once

#include "koge.h"
#include "KoStatus.h"
#include "db/KoDbObjectId.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kohost {

using KoDbHeaderValue = std::variant<std::int16_t, std::int32_t, double, KoGePoint3d, std::wstring, KoDbObjectId>;

class KoDbHeaderVars {
public:
    KoDbHeaderVars(); // every variable at its default
    KoDbHeaderVars(const KoDbHeaderVars&) = default;
    // Taking another drawing's values is a change of this one's.
    KoDbHeaderVars& operator=(const KoDbHeaderVars& other)
    {
        m_vars = other.m_vars;
        ++m_changes;
        return *this;
    }

    // Names are upper case ("INSUNITS").
    const KoDbHeaderValue* find(std::wstring_view name) const;
    // 22 for an unknown name, 3 for a value of another type than the variable's.
    Kova::ErrorStatus set(std::wstring_view name, const KoDbHeaderValue& value);
    const std::vector<std::pair<std::wstring, KoDbHeaderValue>>& all() const { return m_vars; }
    // Grows with every value set, so that what was worked out from the values can tell it is stale.
    std::uint64_t changes() const { return m_changes; }

    std::int16_t getInt16(std::wstring_view name) const;
    std::int32_t getInt32(std::wstring_view name) const;
    double getReal(std::wstring_view name) const;
    KoGePoint3d getPoint(std::wstring_view name) const;
    std::wstring getString(std::wstring_view name) const;
    KoDbObjectId getId(std::wstring_view name) const;

private:
    std::vector<std::pair<std::wstring, KoDbHeaderValue>> m_vars; // in definition order
    std::uint64_t m_changes = 0;
};

} // namespace kohost
