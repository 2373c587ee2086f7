// A byte archive over one file, moved through in windows of 2 MB: the bytes written, in order,
// with no header of its own. The file is opened for this archive alone.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaArchive.h"

#include <cstdint>
#include <vector>

class OXACORE_EXPORT OxaMemoryMappedArchive : public OxaArchive {
public:
    // An enumerator, not a static member: a member would be a unique symbol that keeps the
    // module from ever being unloaded.
    enum : std::uint32_t { kWindowSize = 2u * 1024u * 1024u };
    // Stored as the bytes F0 C0 00 00.
    static constexpr std::uint32_t kGuardTag = 0xC0F0;

    // Creates the file when it does not exist. A file that cannot be opened (or is in use by
    // another archive) gives an archive that moves nothing.
    OxaMemoryMappedArchive(const wchar_t* path, Status status);
    ~OxaMemoryMappedArchive() override;
    OxaMemoryMappedArchive(const OxaMemoryMappedArchive&) = delete;
    OxaMemoryMappedArchive& operator=(const OxaMemoryMappedArchive&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Storing writes the tag; loading reads four bytes and throws a new OxaArchiveException(1)
    // when they are not the tag.
    void guard() override;
    bool write(const void* data, std::uint32_t count) override;
    bool read(void* data, std::uint32_t count) override;

    std::uint64_t offset() const { return m_windowStart + m_position; }
    std::uint32_t capacity() const { return m_capacity; }

private:
    // Writes a storing window back, then starts the next one where this one ends.
    bool nextWindow();
    bool loadWindow();
    bool flushWindow();

    int m_fd = -1;
    std::uint32_t m_capacity = 0;
    std::uint64_t m_windowStart = 0;
    std::uint32_t m_windowSize = 0;
    std::uint32_t m_position = 0;
    std::vector<unsigned char> m_window;
};
