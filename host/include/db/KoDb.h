// Enumerations shared by the database classes.
#pragma once

#include "db/file/KoDbDwgVersion.h"

#include <cstdint>

namespace KoDb {

enum OpenMode : int { kNotOpen = -1, kForRead = 0, kForWrite = 1, kForNotify = 2 };

// Who a filer files for; objects may file differently for each.
enum FilerType : int {
    kFileFiler = 0,
    kCopyFiler = 1,
    kUndoFiler = 2,
    kBagFiler = 3,
    kIdXlateFiler = 4,
    kPageFiler = 5,
    kDeepCloneFiler = 6,
    kIdFiler = 7,
    kPurgeFiler = 8,
    kWblockCloneFiler = 9,
};

enum Visibility : std::uint8_t { kVisible = 0, kInvisible = 1 };

enum LineWeight : std::int16_t {
    kLnWt000 = 0,
    kLnWt005 = 5,
    kLnWt009 = 9,
    kLnWt013 = 13,
    kLnWt015 = 15,
    kLnWt018 = 18,
    kLnWt020 = 20,
    kLnWt025 = 25,
    kLnWt030 = 30,
    kLnWt035 = 35,
    kLnWt040 = 40,
    kLnWt050 = 50,
    kLnWt053 = 53,
    kLnWt060 = 60,
    kLnWt070 = 70,
    kLnWt080 = 80,
    kLnWt090 = 90,
    kLnWt100 = 100,
    kLnWt106 = 106,
    kLnWt120 = 120,
    kLnWt140 = 140,
    kLnWt158 = 158,
    kLnWt200 = 200,
    kLnWt211 = 211,
    kLnWtByLayer = -1,
    kLnWtByBlock = -2,
    kLnWtByLwDefault = -3,
};

// What a clone does with a symbol-table record whose name exists in the target.
enum DuplicateRecordCloning : int {
    kDrcNotApplicable = 0,
    kDrcIgnore = 1,         // keep the target's record
    kDrcReplace = 2,        // overwrite the target's record with the source's
    kDrcXrefMangleName = 3, // clone under "<xref>$0$<name>"
    kDrcMangleName = 4,     // clone under "$0$<name>"
    kDrcUnmangleName = 5,
};

// Why a clone is made; passed on in the id mapping.
enum DeepCloneType : int {
    kDcCopy = 0,
    kDcExplode = 1,
    kDcBlock = 2,
    kDcXrefBind = 3,
    kDcSymTableMerge = 4,
    kDcInsert = 6,
    kDcWblock = 7,
    kDcObjects = 8,
    kDcXrefInsert = 9,
    kDcInsertCopy = 10,
    kDcWblkObjects = 11,
};

enum MeasurementValue : int { kEnglish = 0, kMetric = 1 };

enum Planarity : int { kNonPlanar = 0, kPlanar = 1, kLinear = 2 };

// Which of two entities an intersection may extend beyond its ends.
enum Intersect : int { kOnBothOperands = 0, kExtendThis = 1, kExtendArg = 2, kExtendBoth = 3 };

} // namespace KoDb
