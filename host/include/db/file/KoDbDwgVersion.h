// Drawing-file versions. The numbers are stored in files and compared by
// callers ("older than 23"), so they are fixed; names carry the number.
#pragma once

namespace KoDb {

enum KoDbDwgVersion : int {
    kDwgVersionUnknown = -1,
    kDwgVersion16 = 16,
    kDwgVersion21 = 21,
    kDwgVersion22 = 22,
    kDwgVersion23 = 23,
    kDwgVersion25 = 25,
    kDwgVersion27 = 27,
    kDwgVersion29 = 29,
    kDwgVersion31 = 31,
    kDwgVersionCurrent = kDwgVersion31,
};

} // namespace KoDb

namespace kohost {

// True for the versions a drawing file may be written in and read from.
constexpr bool isKnownDwgVersion(int v)
{
    switch (v) {
    case KoDb::kDwgVersion16:
    case KoDb::kDwgVersion21:
    case KoDb::kDwgVersion22:
    case KoDb::kDwgVersion23:
    case KoDb::kDwgVersion25:
    case KoDb::kDwgVersion27:
    case KoDb::kDwgVersion29:
    case KoDb::kDwgVersion31: return true;
    default: return false;
    }
}

} // namespace kohost
