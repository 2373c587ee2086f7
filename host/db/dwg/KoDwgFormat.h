// The layout of the host's drawing file, shared by its writer and reader (host/db/README.md).
#pragma once

#include <cstdint>
#include <cstring>

namespace kohost::dwgformat {

constexpr unsigned char kMagic[8] = {'K', 'O', 'D', 'W', 'G', 0x0D, 0x0A, 0x1A};
// The layout written, and the oldest one read: 2 files proxy graphics in their compact form, 3 in
// the form of runs; a proxy keeps the form its file had, which every reader of 3 reads too.
constexpr std::uint16_t kLayout = 3;
constexpr std::uint16_t kOldestLayout = 1;
constexpr char kHeaderTag[4] = {'H', 'D', 'R', 'V'};
constexpr char kClassesTag[4] = {'C', 'L', 'A', 'S'};
constexpr char kObjectsTag[4] = {'O', 'B', 'J', 'S'};
constexpr char kTrailerTag[4] = {'E', 'N', 'D', '.'};

// magic, layout:u16, version:i16, reserved:u32
constexpr std::size_t kPreambleSize = 16;
// tag, length:u64, crc:u32
constexpr std::size_t kTrailerSize = 16;
// handle:u64 class:u32 dataSize:u32 fieldsSize:u32
constexpr std::size_t kRecordHeadSize = 20;

// The head of an object record, moved as one piece.
struct RecordHead {
    std::uint64_t handle = 0;
    std::uint32_t cls = 0, dataSize = 0, fieldsSize = 0;

    void store(unsigned char (&b)[kRecordHeadSize]) const
    {
        std::memcpy(b, &handle, 8);
        std::memcpy(b + 8, &cls, 4);
        std::memcpy(b + 12, &dataSize, 4);
        std::memcpy(b + 16, &fieldsSize, 4);
    }
    void load(const unsigned char (&b)[kRecordHeadSize])
    {
        std::memcpy(&handle, b, 8);
        std::memcpy(&cls, b + 8, 4);
        std::memcpy(&dataSize, b + 12, 4);
        std::memcpy(&fieldsSize, b + 16, 4);
    }
};

// Sizes past which a count cannot be honest, whatever the file's length says.
constexpr std::uint32_t kMaxClasses = 1u << 16;
constexpr std::uint32_t kMaxHeaderVars = 1u << 16;

inline bool sameTag(const char* a, const char (&b)[4]) { return std::memcmp(a, b, 4) == 0; }

} // namespace kohost::dwgformat
