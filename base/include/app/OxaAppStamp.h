// The product's stamp in a drawing: the application that owns the drawing, the others that
// contributed to it, and the product file version it was last saved with. It is an extended
// record of the drawing's named-objects dictionary, so it is filed with the drawing; the base
// library rewrites the version at every save and reads it back when a drawing is opened.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "win/KoWinGuid.h"

#include <cstdint>
#include <vector>

class KoDbDatabase;
class KoDbIdMapping;

struct OXABASE_EXPORT OxaAppStamp {
    static constexpr const wchar_t* kRecordName = L"OXA_APPSTAMP";

    GUID owner{}; // the null GUID while no application owns the drawing
    std::vector<GUID> contributors;
    std::uint16_t fileVersion = 0; // 0: never saved by the product

    // False, with the stamp left as it was, when the drawing has no stamp or it is damaged.
    static bool read(const KoDbDatabase* db, OxaAppStamp& stamp);
    // Replaces the drawing's stamp (made when it has none); version 0 writes the current one.
    static Kova::ErrorStatus write(KoDbDatabase* db, const OxaAppStamp& stamp);
    // The drawing's stamp, or an empty one.
    static OxaAppStamp of(const KoDbDatabase* db);

    // The product file version the drawing is saved with, now written into its stamp: this
    // version, or the drawing's own when that is newer.
    static Kova::ErrorStatus stampFileVersion(KoDbDatabase* db);
    // The product file version the drawing's objects come from: its stamp's once opened, else
    // what the base library keeps for it (the current version for a new drawing).
    static std::uint16_t fileVersionOf(const KoDbDatabase* db);
    // A clone that copied objects of the product from a drawing of another product file
    // version marks its destination as holding mixed versions. The source's stamp is never
    // copied along.
    static void noteClonedVersions(const KoDbIdMapping& map);
};
