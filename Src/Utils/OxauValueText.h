// Angles, distances and line weights as texts and back, the user's number separators, white
// space in texts, and questions about the application.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "OxaRmCString.h"
#include "db/KoDb.h"
#include "win/KoWinSystem.h"

class CTreeCtrl;
class CWnd;
class KoDbDatabase;

namespace Oxau {

// The value must be a single or double real (variant type 4 or 5), else 3 with an empty
// text. A unit or precision of -1 is the drawing's; with no drawing at all, 0 and 2
// (angles) or 2 and 2 (distances).
OXACORE_EXPORT Kova::ErrorStatus angleToString(const tagVARIANT& value, OxaRmCString& text, int unit = -1,
                                               int precision = -1, KoDbDatabase* db = nullptr);
OXACORE_EXPORT Kova::ErrorStatus distanceToString(const tagVARIANT& value, OxaRmCString& text, int unit = -1,
                                                  int precision = -1, KoDbDatabase* db = nullptr);
// The text read as a value of the variant type asked for (4 or 5); the variant is marked 10
// (error) on failure.
OXACORE_EXPORT Kova::ErrorStatus stringToAngle(const OxaRmCString& text, tagVARIANT& value, unsigned short type,
                                               int unit = -1, KoDbDatabase* db = nullptr);
OXACORE_EXPORT Kova::ErrorStatus stringToDistance(const OxaRmCString& text, tagVARIANT& value,
                                                  unsigned short type, int unit = -1, KoDbDatabase* db = nullptr);
OXACORE_EXPORT void lineWeightTypeToStr(KoDb::LineWeight weight, OxaRmCString& text);
// Every line break and tab becomes one blank.
OXACORE_EXPORT void convertWhiteSpace(OxaRmCString& text);

OXACORE_EXPORT CWnd* getAppMainWindow();
OXACORE_EXPORT bool isRibbonVisible();
OXACORE_EXPORT void treeExpandCollapse(CTreeCtrl& tree, void* item, bool expand);
OXACORE_EXPORT OxaRmCString getApplicationName();

} // namespace Oxau

OXACORE_EXPORT bool GetUserLocaleSetting(unsigned int item, OxaRmCString& text);
OXACORE_EXPORT void GetThousandSeparatorSymbol(OxaRmCString& symbol);
OXACORE_EXPORT void GetDecimalSeparatorSymbol(OxaRmCString& symbol);
