// The product's byte archives: one serialize call both stores and loads a field, as the
// archive's direction says. Guard tags mark places a reader checks.
#pragma once

#include "OxaBaseExport.h"

#include <cstdint>

// Thrown by pointer; whoever catches it deletes it.
class OXABASE_EXPORT OxaArchiveException {
public:
    // 1: a guard tag did not match.
    explicit OxaArchiveException(int code) : m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

class OXABASE_EXPORT OxaArchive {
public:
    enum Status : std::int32_t { kStoring = 0, kLoading = 1 };

    explicit OxaArchive(Status status) : m_status(status) {}
    virtual void guard() = 0;
    // False for a count of 0 or when not every byte could be moved.
    virtual bool write(const void* data, std::uint32_t count) = 0;
    virtual bool read(void* data, std::uint32_t count) = 0;
    virtual ~OxaArchive();

    Status status() const { return m_status; }
    bool isLoading() const { return m_status == kLoading; }
    bool isStoring() const { return m_status == kStoring; }
    bool serialize(void* data, std::uint32_t count) { return isLoading() ? read(data, count) : write(data, count); }

private:
    Status m_status;
};
