// Rescaling a whole drawing when its drawing unit changes.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "OxaUnit.h"

class KoDbDatabase;

namespace Oxau {

// Rescales the product's objects, the block definitions, model space and, with
// scalePaperSpace and a change between imperial and metric units, the layouts; converts the
// drawing setup's text height when the two heights agree; switches the measurement system
// when the change crosses between imperial and the main metric units. 3 for a null drawing,
// one without a relationship graph or a block table that cannot be walked; 0 otherwise.
OXACORE_EXPORT Kova::ErrorStatus unitScaleDrawing(OxaUnit::BuiltinUnits fromUnit, OxaUnit::BuiltinUnits toUnit,
                                                  double factor1, double factor2, double textHeight1,
                                                  double textHeight2, bool scalePaperSpace, KoDbDatabase* db);
// The same without converting the text height.
OXACORE_EXPORT Kova::ErrorStatus unitScaleDrawing(OxaUnit::BuiltinUnits fromUnit, OxaUnit::BuiltinUnits toUnit,
                                                  bool scalePaperSpace, KoDbDatabase* db);

} // namespace Oxau
