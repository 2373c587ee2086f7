#include "OxaTol.h"

#include "db/KoDbDatabase.h"
#include "db/KoDbUnitsConversion.h"

#include <limits>

namespace {
constexpr int kInches = 1;
} // namespace

double OxaTol::sTight = OxaTol::kTightInches;
double OxaTol::sLoose = OxaTol::kLooseInches;
double OxaTol::sLooseUnitValue = 1.0e-6;
double OxaTol::sInfinity = std::numeric_limits<double>::max();

namespace Oxa {

void setGlobalTolerancesBasedOnDatabaseUnits(const KoDbDatabase* db)
{
    double factor = 1.0;
    if (db && kodbGetUnitsConversion(kInches, db->insunits(), factor) != Kova::eOk)
        factor = 1.0;
    OxaTol::sTight = OxaTol::kTightInches * factor;
    OxaTol::sLoose = OxaTol::kLooseInches * factor;
}

} // namespace Oxa
