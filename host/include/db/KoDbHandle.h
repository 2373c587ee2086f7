// Handle of a database object: unique within its database, kept by saving and reading.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class KoDbHandle {
public:
    KoDbHandle() = default;
    KoDbHandle(std::uint64_t value) : m_value(value) {}
    // From hexadecimal text as handles are shown ("1A2F"); an invalid text gives the null handle.
    explicit KoDbHandle(const wchar_t* hex);

    bool isNull() const { return m_value == 0; }
    void setNull() { m_value = 0; }
    std::uint64_t value() const { return m_value; }
    operator std::uint64_t() const { return m_value; }

    KoDbHandle& operator++()
    {
        ++m_value;
        return *this;
    }
    KoDbHandle operator+(std::uint64_t n) const { return KoDbHandle(m_value + n); }

    // Upper-case hexadecimal without leading zeros ("0" for the null handle).
    std::wstring ascii() const;
    // Writes ascii() into buf (at least 17 characters); false when it does not fit.
    bool getIntoAsciiBuffer(wchar_t* buf, std::size_t size = 17) const;

    friend bool operator==(const KoDbHandle&, const KoDbHandle&) = default;
    friend auto operator<=>(const KoDbHandle&, const KoDbHandle&) = default;

private:
    std::uint64_t m_value = 0;
};

template <>
struct std::hash<KoDbHandle> {
    std::size_t operator()(const KoDbHandle& h) const noexcept { return std::hash<std::uint64_t>()(h.value()); }
};
