// Result buffers: the host's typed linked lists, used for variables, script
// values, selection filters, xdata and object data lists.
#pragma once

#include <cstdint>

// Entity or selection-set name: two 64-bit words.
typedef std::int64_t kods_name[2];
typedef double kods_point[3];

// Value types of a result buffer (restype); group codes below 5000 carry
// their own kind, see koutValueKind().
namespace KoRt {
enum : short {
    kNone = 5000,
    kReal = 5001,
    kPoint = 5002,      // 2d point
    kShort = 5003,
    kAngle = 5004,
    kStr = 5005,
    kEName = 5006,
    kPickSet = 5007,
    kOrient = 5008,
    kPoint3d = 5009,
    kLong = 5010,
    kVoid = 5014,
    kListBegin = 5016,
    kListEnd = 5017,
    kDotE = 5018,
    kNil = 5019,
    kDxf0 = 5020,
    kT = 5021,
    kResBuf = 5023,
    kModeless = 5027,
    kLong64 = 5031,
};
}

// Host input and function results.
namespace KoRes {
enum : int {
    kNorm = 5100,
    kNone = 5000,
    kError = -5001,
    kCancel = -5002,
    kRejected = -5003,
    kFail = -5004,
    kKeyword = -5005,
    kModeless = 5027,
};
}

struct KoBinaryChunk {
    short clen;
    char* buf;
};

union KoResval {
    double rreal;
    double rpoint[3];
    short rint;
    wchar_t* rstring;
    std::int64_t rlname[2];
    std::int32_t rlong;
    std::int64_t mnLong64;
    KoBinaryChunk rbinary;
};

struct resbuf {
    resbuf* rbnext;
    short restype;
    KoResval resval;
};

// Which member of resval a type uses.
enum class KoRbKind { kNone, kReal, kPoint, kShort, kLong, kLong64, kString, kName, kBinary };
KoRbKind koutValueKind(int restype);

resbuf* koutNewRb(int restype);
// Frees a whole chain with its strings and binary chunks. Returns 5100.
int koutRelRb(resbuf* rb);
// Builds a chain from (type, value) pairs ended by 0 (group 0 is written kDxf0). Values follow the type's
// kind: double, const double* (points), int (short), long/int32, const wchar_t*,
// const std::int64_t* (names), int + const char* (binary); list begin/end take none.
resbuf* koutBuildList(int restype, ...);
// A heap copy the host frees with koutDelBuffer (or koutRelRb inside a chain).
wchar_t* koutNewString(const wchar_t* s);
void koutDelBuffer(void* p);
// Deep copy of a chain.
resbuf* koutCopyRb(const resbuf* rb);
// Last element of a chain, or null.
resbuf* koutLastRb(resbuf* rb);
