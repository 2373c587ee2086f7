// The base library's tolerances. The length tolerances follow the units of the drawing being
// worked on: they are kept as lengths in inches and rescaled whenever another drawing's units
// apply, so "the same point" means the same physical distance in every drawing.
#pragma once

#include "OxaBaseExport.h"

class KoDbDatabase;

struct OXABASE_EXPORT OxaTol {
    // Lengths in the current drawing's units.
    static double sTight;
    static double sLoose;
    // Unit values (scales, ratios) and the largest distance: not lengths, never rescaled.
    static double sLooseUnitValue;
    static double sInfinity;

    // The two length tolerances of a drawing in inches.
    static constexpr double kTightInches = 1.0e-8;
    static constexpr double kLooseInches = 1.0e-4;
};

namespace Oxa {

// Rescales the length tolerances to the drawing's units (INSUNITS); a unitless drawing, or no
// drawing, counts as inches.
OXABASE_EXPORT void setGlobalTolerancesBasedOnDatabaseUnits(const KoDbDatabase* db);

} // namespace Oxa
