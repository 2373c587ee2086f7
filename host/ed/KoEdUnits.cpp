#include "ed/KoEdUnits.h"

#include "KoResbuf.h"
#include "ed/KoEdSysVars.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <iterator>
#include <numbers>

namespace kohost {

namespace {

constexpr double kPi = std::numbers::pi;

std::wstring fixed(double v, int prec)
{
    // Room for the largest real in full: its 309 digits, a sign, a point and the decimals.
    wchar_t buf[400];
    if (std::swprintf(buf, std::size(buf), L"%.*f", std::min(std::max(prec, 0), 16), v) < 0)
        return L"";
    std::wstring s = buf;
    if (s == L"-0" || (s.rfind(L"-0.", 0) == 0 && s.find_first_not_of(L"-0.") == std::wstring::npos))
        s.erase(0, 1); // no "-0.00"
    return s;
}

// Whole part and a fraction of denominator 2^prec, reduced: 3.5 -> "3 1/2".
std::wstring fraction(double v, int prec)
{
    int den = 1 << std::min(std::max(prec, 0), 8);
    // Beyond what an integer counts no fraction is left to show.
    if (!(std::fabs(v * den) < 1e18))
        return fixed(v, 0);
    long long n = std::llround(v * den);
    long long whole = n / den;
    long long num = n % den;
    int d = den;
    while (num != 0 && num % 2 == 0) {
        num /= 2;
        d /= 2;
    }
    if (num == 0)
        return std::to_wstring(whole);
    if (whole == 0)
        return std::to_wstring(num) + L"/" + std::to_wstring(d);
    return std::to_wstring(whole) + L" " + std::to_wstring(num) + L"/" + std::to_wstring(d);
}

std::wstring feetInches(double inches, int prec, bool decimalInches)
{
    bool neg = inches < 0;
    double a = std::fabs(inches);
    double scale = decimalInches ? std::pow(10.0, prec) : double(1 << std::min(std::max(prec, 0), 8));
    // So large a length has no fraction to round, and scaling it could overflow.
    double rounded = a < 1e15 ? std::round(a * scale) / scale : a;
    double feet = std::floor(rounded / 12.0 + 1e-12);
    double in = rounded - feet * 12.0;
    if (in < 0)
        in = 0;
    std::wstring s = neg && rounded > 0 ? L"-" : L"";
    s += fixed(feet, 0) + L"'-";
    s += decimalInches ? fixed(in, prec) : fraction(in, prec);
    return s + L"\"";
}

std::wstring dms(double deg, int prec)
{
    // Precision 0: degrees; 1-2: and minutes; 3-4: and seconds; more: decimals of seconds.
    int secDecimals = std::max(prec - 4, 0);
    double unit = prec <= 0 ? 1.0 : (prec <= 2 ? 1.0 / 60.0 : 1.0 / 3600.0 / std::pow(10.0, secDecimals));
    double r = std::round(deg / unit) * unit;
    long long d = static_cast<long long>(std::floor(r + 1e-9));
    std::wstring s = std::to_wstring(d) + L"d";
    if (prec <= 0)
        return s;
    double minutes = (r - d) * 60.0;
    long long m = static_cast<long long>(std::floor(minutes + 1e-9));
    s += std::to_wstring(m) + L"'";
    if (prec <= 2)
        return s;
    double seconds = std::max((minutes - m) * 60.0, 0.0);
    return s + fixed(seconds, secDecimals) + L"\"";
}

void skipBlanks(std::wstring_view& t)
{
    while (!t.empty() && std::iswspace(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && std::iswspace(t.back()))
        t.remove_suffix(1);
}

// Reads a plain number at the start of t; advances t.
bool takeNumber(std::wstring_view& t, double& v, bool allowSign = true)
{
    size_t i = 0;
    if (allowSign && i < t.size() && (t[i] == L'+' || t[i] == L'-'))
        ++i;
    size_t digits = 0;
    while (i < t.size() && std::iswdigit(t[i])) {
        ++i;
        ++digits;
    }
    if (i < t.size() && t[i] == L'.') {
        ++i;
        while (i < t.size() && std::iswdigit(t[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == L'e' || t[i] == L'E')) {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == L'+' || t[j] == L'-'))
            ++j;
        if (j < t.size() && std::iswdigit(t[j])) {
            while (j < t.size() && std::iswdigit(t[j]))
                ++j;
            i = j;
        }
    }
    std::wstring s(t.substr(0, i));
    wchar_t* end = nullptr;
    v = std::wcstod(s.c_str(), &end);
    if (!std::isfinite(v))
        return false;
    t.remove_prefix(i);
    return true;
}

// "3", "3/4", "1 1/2", "1-1/2" (architectural style); no sign.
bool takeInches(std::wstring_view& t, double& v)
{
    double a;
    if (!takeNumber(t, a, false))
        return false;
    if (!t.empty() && t.front() == L'/') {
        std::wstring_view r = t.substr(1);
        double d;
        if (!takeNumber(r, d, false) || d == 0)
            return false;
        v = a / d;
        t = r;
        return true;
    }
    std::wstring_view r = t;
    if (!r.empty() && (r.front() == L' ' || r.front() == L'-')) {
        r.remove_prefix(1);
        double n, d;
        std::wstring_view q = r;
        if (takeNumber(q, n, false) && !q.empty() && q.front() == L'/') {
            q.remove_prefix(1);
            if (takeNumber(q, d, false) && d != 0) {
                v = a + n / d;
                t = q;
                return true;
            }
        }
    }
    v = a;
    return true;
}

} // namespace

bool parseNumber(std::wstring_view text, double& v)
{
    skipBlanks(text);
    double r;
    if (!takeNumber(text, r) || !text.empty())
        return false;
    v = r;
    return true;
}

bool parseDistance(std::wstring_view t, double& v)
{
    skipBlanks(t);
    if (t.empty())
        return false;
    bool neg = false;
    if (t.front() == L'-' || t.front() == L'+') {
        neg = t.front() == L'-';
        t.remove_prefix(1);
    }
    double total = 0;
    std::wstring_view r = t;
    double a;
    if (!takeInches(r, a))
        return false;
    if (!r.empty() && r.front() == L'\'') {
        total = a * 12.0;
        r.remove_prefix(1);
        if (!r.empty() && r.front() == L'-')
            r.remove_prefix(1);
        if (!r.empty()) {
            double in;
            if (!takeInches(r, in))
                return false;
            total += in;
            if (!r.empty() && r.front() == L'"')
                r.remove_prefix(1);
        }
    } else {
        total = a;
        if (!r.empty() && r.front() == L'"')
            r.remove_prefix(1);
    }
    if (!r.empty()) {
        // Scientific and plain numbers that the inch reader stopped short of.
        double plain;
        if (!parseNumber(t, plain))
            return false;
        total = plain;
    }
    v = neg ? -total : total;
    return true;
}

bool parseRawAngle(std::wstring_view t, int unit, double& rad)
{
    skipBlanks(t);
    if (t.empty())
        return false;
    wchar_t ns = static_cast<wchar_t>(std::towupper(t.front()));
    if (ns == L'N' || ns == L'S' || ns == L'E' || ns == L'W') {
        if (t.size() == 1) {
            rad = ns == L'E' ? 0 : ns == L'N' ? kPi / 2 : ns == L'W' ? kPi : 3 * kPi / 2;
            return true;
        }
        if (ns == L'E' || ns == L'W')
            return false;
        wchar_t ew = static_cast<wchar_t>(std::towupper(t.back()));
        if (ew != L'E' && ew != L'W')
            return false;
        double a;
        std::wstring_view inner = t.substr(1, t.size() - 2);
        // The bearing's angle is in degrees whatever the unit.
        if (!parseRawAngle(inner, 0, a) || a < 0 || a > kPi / 2 + 1e-12)
            return false;
        double base = ns == L'N' ? kPi / 2 : 3 * kPi / 2;
        bool towardsEast = ew == L'E';
        rad = (ns == L'N') == towardsEast ? base - a : base + a;
        rad = normalizeAngle(rad);
        return true;
    }
    bool neg = false;
    if (t.front() == L'-' || t.front() == L'+') {
        neg = t.front() == L'-';
        t.remove_prefix(1);
    }
    double a;
    std::wstring_view r = t;
    if (!takeNumber(r, a, false))
        return false;
    double value;
    if (r.empty()) {
        switch (unit) {
        case 2:
            value = a * kPi / 200.0;
            break;
        case 3:
            value = a;
            break;
        default:
            value = a * kPi / 180.0;
            break;
        }
    } else if (r == L"g" || r == L"G") {
        value = a * kPi / 200.0;
    } else if (r == L"r" || r == L"R") {
        value = a;
    } else {
        // degrees/minutes/seconds: 12d30'15.5", any trailing part may be left out.
        double deg = a, minutes = 0, seconds = 0;
        if (r.front() == L'd' || r.front() == L'D' || r.front() == L'\xB0') {
            r.remove_prefix(1);
            if (!r.empty() && takeNumber(r, minutes, false)) {
                if (r.empty() || r.front() != L'\'')
                    return false;
                r.remove_prefix(1);
                if (!r.empty() && takeNumber(r, seconds, false)) {
                    if (r.empty() || r.front() != L'"')
                        return false;
                    r.remove_prefix(1);
                }
            }
        } else if (r.front() == L'\'') {
            return false;
        }
        if (!r.empty())
            return false;
        value = (deg + minutes / 60.0 + seconds / 3600.0) * kPi / 180.0;
    }
    rad = neg ? -value : value;
    return true;
}

std::wstring formatDistance(double val, int unit, int prec)
{
    prec = std::max(0, std::min(prec, 16));
    switch (unit) {
    case 1: {
        wchar_t buf[64];
        std::swprintf(buf, 64, L"%.*E", prec, val);
        return buf;
    }
    case 3:
        return feetInches(val, prec, true);
    case 4:
        return feetInches(val, prec, false);
    case 5: {
        std::wstring s = fraction(std::fabs(val), prec);
        return val < 0 && s != L"0" ? L"-" + s : s;
    }
    default:
        return fixed(val, prec);
    }
}

std::wstring formatRawAngle(double rad, int unit, int prec)
{
    prec = std::max(0, std::min(prec, 8));
    double a = normalizeAngle(rad);
    double deg = a * 180.0 / kPi;
    switch (unit) {
    case 1:
        return dms(deg, prec);
    case 2:
        return fixed(a * 200.0 / kPi, prec) + L"g";
    case 3:
        return fixed(a, prec) + L"r";
    case 4: {
        // Bearings: quarter from the north or south axis towards east or west.
        double eps = 1e-10;
        if (std::fabs(deg) < eps || std::fabs(deg - 360) < eps)
            return L"E";
        if (std::fabs(deg - 90) < eps)
            return L"N";
        if (std::fabs(deg - 180) < eps)
            return L"W";
        if (std::fabs(deg - 270) < eps)
            return L"S";
        wchar_t ns = deg < 180 ? L'N' : L'S';
        wchar_t ew = (deg < 90 || deg > 270) ? L'E' : L'W';
        double off = ns == L'N' ? std::fabs(90 - deg) : std::fabs(270 - deg);
        return std::wstring(1, ns) + dms(off, prec) + std::wstring(1, ew);
    }
    default:
        return fixed(deg, prec);
    }
}

double normalizeAngle(double rad)
{
    if (!std::isfinite(rad))
        return 0;
    double a = std::fmod(rad, 2 * kPi);
    if (a < 0)
        a += 2 * kPi;
    if (a >= 2 * kPi - 1e-13)
        a = 0;
    return a;
}

double angleFromBase(double raw)
{
    double base = sysvarReal(L"ANGBASE", 0.0);
    bool cw = sysvarInt(L"ANGDIR", 0) == 1;
    return normalizeAngle(cw ? base - raw : raw - base);
}

double angleToRaw(double fromBase)
{
    double base = sysvarReal(L"ANGBASE", 0.0);
    bool cw = sysvarInt(L"ANGDIR", 0) == 1;
    return normalizeAngle(cw ? base - fromBase : base + fromBase);
}

} // namespace kohost

namespace {

int putText(const std::wstring& s, wchar_t* str, size_t bufLen)
{
    if (!str)
        return KoRes::kError;
    if (s.size() + 1 > bufLen) {
        if (bufLen > 0)
            str[0] = 0;
        return KoRes::kError;
    }
    std::wmemcpy(str, s.c_str(), s.size() + 1);
    return KoRes::kNorm;
}

int linearUnit(int unit) { return unit == -1 ? kohost::sysvarInt(L"LUNITS", 2) : unit; }
int angularUnit(int unit) { return unit == -1 ? kohost::sysvarInt(L"AUNITS", 0) : unit; }

// Formats val in a resolved unit of [lo, hi], the precision defaulting to the drawing's.
int formatInto(double val, int unit, int lo, int hi, int prec, const wchar_t* precVar, int precFallback,
               std::wstring (*format)(double, int, int), wchar_t* str, size_t bufLen)
{
    // A value of no number has no text in any unit.
    if (unit < lo || unit > hi || !std::isfinite(val)) {
        putText(L"", str, bufLen);
        return KoRes::kError;
    }
    if (prec < 0)
        prec = kohost::sysvarInt(precVar, precFallback);
    return putText(format(val, unit, prec), str, bufLen);
}

} // namespace

int kodbRToS(double val, int unit, int prec, wchar_t* str, size_t bufLen)
{
    return formatInto(val, linearUnit(unit), 1, 5, prec, L"LUPREC", 4, kohost::formatDistance, str, bufLen);
}

int kodbRawAngToS(double val, int unit, int prec, wchar_t* str, size_t bufLen)
{
    return formatInto(val, angularUnit(unit), 0, 4, prec, L"AUPREC", 0, kohost::formatRawAngle, str, bufLen);
}

int kodbAngToS(double val, int unit, int prec, wchar_t* str, size_t bufLen)
{
    // Taken from the base, an angle of no number would pass for zero.
    return kodbRawAngToS(std::isfinite(val) ? kohost::angleFromBase(val) : val, unit, prec, str, bufLen);
}

int kodbDisToF(const wchar_t* str, int unit, double* v)
{
    unit = linearUnit(unit);
    if (!str || !v || unit < 1 || unit > 5)
        return KoRes::kError;
    return kohost::parseDistance(str, *v) ? KoRes::kNorm : KoRes::kError;
}

int kodbRawAngToF(const wchar_t* str, int unit, double* v)
{
    unit = angularUnit(unit);
    if (!str || !v || unit < 0 || unit > 4)
        return KoRes::kError;
    double r;
    if (!kohost::parseRawAngle(str, unit, r))
        return KoRes::kError;
    *v = r;
    return KoRes::kNorm;
}

int kodbAngToF(const wchar_t* str, int unit, double* v)
{
    double t;
    int rc = kodbRawAngToF(str, unit, &t);
    if (rc != KoRes::kNorm)
        return rc;
    // Bearings name their direction outright: no base angle applies.
    std::wstring_view s(str);
    size_t first = s.find_first_not_of(L" \t");
    wchar_t c = first == std::wstring_view::npos ? 0 : static_cast<wchar_t>(std::towupper(s[first]));
    bool bearing = c == L'N' || c == L'S' || c == L'E' || c == L'W';
    *v = bearing ? t : kohost::angleToRaw(t);
    return KoRes::kNorm;
}
