/*
 * Converts angles and distances between real variants and text, words line weights, and reads a
 * few host and Windows settings. Both value-to-text functions go through valueToString, which
 * checks the type, settles unit and precision and then calls the formatter it was given. The two
 * text-to-value functions settle the unit themselves, store through storeReal and tag the variant
 * VT_ERROR when they fail.
 */
#include "Utils/OxauValueText.h"

#include "OxaBaseUtils.h"
#include "Utils/OxauVariables.h"
#include "ap/KoApApp.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbSymbolUtilities.h"
#include "ed/KoEdUnits.h"
#include "osx/OxaResUiUtils.h"
#include "win/CWnd.h"
#include "win/KoRegistry.h"

#include <vector>

namespace Oxau {
namespace {

bool isReal(VARTYPE type)
{
    return type == VT_R4 || type == VT_R8;
}

double realOf(const tagVARIANT& v)
{
    // Relies on isReal having been checked: whatever is not VT_R4 is read as VT_R8.
    return v.vt == VT_R4 ? static_cast<double>(v.fltVal) : v.dblVal;
}

bool noDrawing(KoDbDatabase* db)
{
    return !db && !kodbHostApplicationServices()->workingDatabase();
}

// A unit or precision of -1 asked of a given drawing is that drawing's own setting.
void drawingDefault(int& value, const wchar_t* variable, KoDbDatabase* db)
{
    int v = 0;
    // With a null db, or when the variable cannot be read, a -1 stays as it is and is passed on.
    if (value == -1 && db && getSysVar(variable, v, db) == Kova::eOk)
        value = v;
}

} // namespace

namespace {

// The text of a real variant in a unit and precision, -1 standing for the drawing's setting
// (the fall-backs when there is no drawing at all).
template <class Format>
Kova::ErrorStatus valueToString(const tagVARIANT& value, OxaRmCString& text, int unit, int precision,
                                KoDbDatabase* db, int fallbackUnit, const wchar_t* unitVar,
                                const wchar_t* precisionVar, Format&& format)
{
    // Emptied ahead of the type check, so a variant that is not a real leaves no old text behind.
    text.Empty();
    if (!isReal(value.vt))
        return Kova::eInvalidInput;
    // Each -1 is replaced separately: with no drawing at all, unit 4 and precision -1 become 4 and
    // 2.
    if ((unit == -1 || precision == -1) && noDrawing(db)) {
        if (unit == -1)
            unit = fallbackUnit;
        if (precision == -1)
            precision = 2;
    }
    // After the fall-backs no -1 is left and these two calls change nothing. With a given drawing
    // whose LUNITS is 2, a distance unit of -1 becomes 2.
    drawingDefault(unit, unitVar, db);
    drawingDefault(precision, precisionVar, db);
    return format(realOf(value), text, unit, precision) ? Kova::eOk : Kova::eInvalidInput;
}

} // namespace

Kova::ErrorStatus angleToString(const tagVARIANT& value, OxaRmCString& text, int unit, int precision,
                                KoDbDatabase* db)
{
    return valueToString(value, text, unit, precision, db, 0, L"AUNITS", L"AUPREC", Oxa::angleToStr);
}

Kova::ErrorStatus distanceToString(const tagVARIANT& value, OxaRmCString& text, int unit, int precision,
                                   KoDbDatabase* db)
{
    return valueToString(value, text, unit, precision, db, 2, L"LUNITS", L"LUPREC", Oxa::doubleToStr);
}

namespace {

// The variant gets the type asked for as well as the value, so it never carries a real under
// another tag.
void storeReal(tagVARIANT& value, unsigned short type, double v)
{
    value.vt = type;
    if (type == VT_R4)
        value.fltVal = static_cast<float>(v);
    else
        value.dblVal = v;
}

} // namespace

Kova::ErrorStatus stringToAngle(const OxaRmCString& text, tagVARIANT& value, unsigned short type, int unit,
                                KoDbDatabase* db)
{
    if (!isReal(type)) {
        // Only the tag changes on failure, so the caller has to look at the status or at VT_ERROR
        // before reading the number.
        value.vt = VT_ERROR;
        return Kova::eInvalidInput;
    }
    // Without any drawing a negative unit such as -5 is brought to -1. When db is given, only -1
    // itself is replaced by the drawing's AUNITS.
    if (unit < 0 && noDrawing(db))
        unit = -1;
    drawingDefault(unit, L"AUNITS", db);
    double v = 0;
    if (kodbAngToF(text, unit, &v) != 5100) {
        value.vt = VT_ERROR;
        return Kova::eInvalidInput;
    }
    storeReal(value, type, v);
    return Kova::eOk;
}

Kova::ErrorStatus stringToDistance(const OxaRmCString& text, tagVARIANT& value, unsigned short type, int unit,
                                   KoDbDatabase* db)
{
    if (!isReal(type)) {
        value.vt = VT_ERROR;
        return Kova::eInvalidInput;
    }
    // The limit is 1 here, not 0 as for angles: without a drawing a unit of 0 also becomes -1.
    if (unit < 1 && noDrawing(db))
        unit = -1;
    // Settled before the step from 2 to 3 below, so a 2 that comes from LUNITS is changed as well.
    drawingDefault(unit, L"LUNITS", db);
    // Engineering input reads plain decimals as well as feet and inches.
    if (unit == 2)
        unit = 3;
    double v = 0;
    if (kodbDisToF(text, unit, &v) != 5100) {
        value.vt = VT_ERROR;
        return Kova::eInvalidInput;
    }
    storeReal(value, type, v);
    return Kova::eOk;
}

void lineWeightTypeToStr(KoDb::LineWeight weight, OxaRmCString& text)
{
    // The weights -1, -2 and -3 are not widths, so each takes a reserved word of the database
    // instead of a number.
    switch (static_cast<int>(weight)) {
    case -1:
        text = kodbGetReservedString(0, true);
        return;
    case -2:
        text = kodbGetReservedString(1, true);
        return;
    case -3:
        text = kodbGetReservedString(7, true);
        return;
    default:
        break;
    }
    // Weights count hundredths of a millimetre: 25 gives "0.25 mm" when LWUNITS is 1. Otherwise,
    // or when the variable cannot be read, 25 / 2540 gives 0.010 inches, with a leading space.
    int lwunits = 0;
    if (getSysVar(L"LWUNITS", lwunits) == Kova::eOk && lwunits == 1)
        text.Format(L"%3.2f %s", static_cast<double>(weight) / 100.0, L"mm");
    else
        text.Format(L" %.3f%s", static_cast<double>(weight) / 2540.0, L"\"");
}

void convertWhiteSpace(OxaRmCString& text)
{
    // The pairs come ahead of the single characters, so one CR LF between two words becomes one
    // space and not two.
    for (const wchar_t* seq : {L"\n\r", L"\r\n", L"\n", L"\r", L"\t"})
        text.Replace(seq, L" ");
}

CWnd* getAppMainWindow()
{
    return CWnd::FromHandle(KoApApp::theApp().mainWindowHandle());
}

bool isRibbonVisible()
{
    int state = 0;
    // A variable that cannot be read counts as a hidden ribbon.
    if (getSysVar(L"RIBBONSTATE", state) != Kova::eOk)
        state = 0;
    return state > 0;
}

void treeExpandCollapse(CTreeCtrl&, void*, bool) {}

OxaRmCString getApplicationName()
{
    const OxaRmCString& keyName = OxaResUiGetAppRegistryKey();
    if (keyName.IsEmpty())
        return OxaRmCString();
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return OxaRmCString();
    std::vector<wchar_t> buf(1024, L'\0');
    // The size is in bytes and one element short of the buffer: 1023 characters, 2046 bytes. The
    // last element stays zero and ends the string even if the stored value has no terminator. A
    // longer value makes the query fail, and the name stays empty.
    DWORD size = static_cast<DWORD>((buf.size() - 1) * sizeof(wchar_t));
    DWORD type = 0;
    OxaRmCString name;
    if (RegQueryValueExW(key, L"ProductName", nullptr, &type, reinterpret_cast<LPBYTE>(buf.data()), &size) ==
        ERROR_SUCCESS)
        name = buf.data();
    RegCloseKey(key);
    return name;
}

} // namespace Oxau

bool GetUserLocaleSetting(unsigned int item, OxaRmCString& text)
{
    // Called with no buffer, GetLocaleInfoW returns the length needed, terminator included, or 0
    // on failure.
    const int need = GetLocaleInfoW(LOCALE_USER_DEFAULT, item, nullptr, 0);
    if (need <= 0)
        return false;
    std::vector<wchar_t> buf(static_cast<size_t>(need) + 1, L'\0');
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, item, buf.data(), need) <= 0)
        return false;
    text = buf.data();
    return true;
}

void GetThousandSeparatorSymbol(OxaRmCString& symbol)
{
    OxaRmCString text;
    // A separator that is empty, longer than one character or unreadable is replaced by a comma,
    // so the caller gets exactly one character.
    symbol = GetUserLocaleSetting(LOCALE_STHOUSAND, text) && text.GetLength() == 1 ? text : OxaRmCString(L",");
}

void GetDecimalSeparatorSymbol(OxaRmCString& symbol)
{
    OxaRmCString text;
    // The same rule with a point to fall back on; a locale that uses a comma keeps it.
    symbol = GetUserLocaleSetting(LOCALE_SDECIMAL, text) && text.GetLength() == 1 ? text : OxaRmCString(L".");
}
