#include "db/KoDbUnitsConversion.h"

namespace {

// Metres in one unit of each INSUNITS code; 0 is unitless.
constexpr double kMetres[] = {
    0,                 // unitless
    0.0254,            // inches
    0.3048,            // feet
    1609.344,          // miles
    0.001,             // millimetres
    0.01,              // centimetres
    1,                 // metres
    1000,              // kilometres
    0.0254e-6,         // microinches
    0.0254e-3,         // mils
    0.9144,            // yards
    1e-10,             // angstroms
    1e-9,              // nanometres
    1e-6,              // microns
    0.1,               // decimetres
    10,                // decametres
    100,               // hectometres
    1e9,               // gigametres
    149597870700.0,    // astronomical units
    9460730472580800.0, // light years
    3.0856775814913673e16, // parsecs
    1200.0 / 3937.0,   // US survey feet
    100.0 / 3937.0,    // US survey inches
    3600.0 / 3937.0,   // US survey yards
    6336000.0 / 3937.0, // US survey miles
};

} // namespace

Kova::ErrorStatus kodbGetUnitsConversion(int from, int to, double& factor)
{
    constexpr int n = static_cast<int>(sizeof kMetres / sizeof kMetres[0]);
    factor = 1.0;
    if (from < 0 || from >= n || to < 0 || to >= n)
        return Kova::eOutOfRange;
    if (from == 0 || to == 0 || from == to)
        return Kova::eOk;
    factor = kMetres[from] / kMetres[to];
    return Kova::eOk;
}
