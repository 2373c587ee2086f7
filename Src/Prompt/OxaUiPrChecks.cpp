/*
 * Turns numbers and messages into prompt text, and tests typed values against ranges and limits.
 * The tests share one pattern: a good value returns true silently, a bad one prints a message with
 * the bounds and returns false, which makes the calling prompt ask again. The point helpers at the
 * end convert between KoGePoint3d and the plain arrays of the host requests.
 */
#include "Prompt/OxaUiPrChecks.h"

#include "App/OxaCoreApp.h"
#include "KoResbuf.h"
#include "OxaBaseUtils.h"
#include "Prompt/OxaUiPr.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdUnits.h"
#include "ge/KoGeTol.h"

#include <cmath>
#include <vector>

namespace OxaUiPrChecks {

namespace {

using Convert = int (*)(double, int, int, wchar_t*, size_t);

// The converter's result code is not looked at. The buffer starts zeroed, so a conversion that
// writes nothing yields an empty text.
OxaRmCString numberText(Convert convert, double value, int unit, int prec)
{
    std::vector<wchar_t> buf(OxaUiPrLimits::kReplyLen, L'\0');
    convert(value, unit, prec, buf.data(), buf.size());
    return OxaRmCString(buf.data());
}

double pointTolerance()
{
    return KoGeContext::gTol.equalPoint();
}

} // namespace

// Type 3 combines the other two: 4 | 2 = 6. Other codes, such as the range and limit types, get no
// bits here, and their test runs after the reply.
int typeBits(int type)
{
    switch (type) {
    case 1:
        return 4;
    case 2:
        return 2;
    case 3:
        return 6;
    default:
        return 0;
    }
}

OxaRmCString distText(double value, int unit, int prec)
{
    return numberText(&kodbRToS, value, unit, prec);
}

OxaRmCString angText(double value, int unit, int prec)
{
    return numberText(&kodbAngToS, value, unit, prec);
}

// The format must hold exactly one %s: "\n%s: " with "Width" gives a new line and "Width: ".
// GetString() is needed because a string object must not go through variable arguments.
OxaRmCString promptLine(const wchar_t* format, const OxaRmCString& message)
{
    OxaRmCString out;
    out.Format(format, message.GetString());
    return out;
}

OxaRmCString promptLine(const wchar_t* format, const OxaRmCString& message, const OxaRmCString& text)
{
    OxaRmCString out;
    out.Format(format, message.GetString(), text.GetString());
    return out;
}

// The format must take the text first and the integer second.
OxaRmCString promptLineInt(const wchar_t* format, const OxaRmCString& message, int value)
{
    OxaRmCString out;
    out.Format(format, message.GetString(), value);
    return out;
}

OxaRmCString withTrailingBlank(const OxaRmCString& message)
{
    if (!message.IsEmpty() && message.GetAt(message.GetLength() - 1) == L' ')
        return message;
    return message + L" ";
}

// Call it right after a keyword result, before another request. A failed read gives an empty text,
// not an error.
OxaRmCString keyWordReply()
{
    std::vector<wchar_t> buf(OxaUiPrLimits::kReplyLen, L'\0');
    if (koedGetInput(buf.data(), buf.size()) != KoRes::kNorm)
        return OxaRmCString();
    return OxaRmCString(buf.data());
}

// Both bounds belong to the range: with 0 to 10, a value of 10 passes and 10.5 is refused. If min
// is above max, no value passes. Unit and precision affect only the printed bounds.
bool distInRange(double value, double min, double max, int unit, int prec)
{
    if (min <= value && value <= max)
        return true;
    Oxa::koutPrintf(GetOxaCoreAppName(), 11881, distText(min, unit, prec).GetString(),
                    distText(max, unit, prec).GetString());
    return false;
}

bool angInRange(double value, double min, double max, int unit, int prec)
{
    if (min <= value && value <= max)
        return true;
    Oxa::koutPrintf(GetOxaCoreAppName(), 11881, angText(min, unit, prec).GetString(),
                    angText(max, unit, prec).GetString());
    return false;
}

bool intInRange(int value, int min, int max)
{
    if (min <= value && value <= max)
        return true;
    Oxa::koutPrintf(GetOxaCoreAppName(), 11882, min, max);
    return false;
}

// The comparison is exact; the tolerance only picks the message. With a limit of 5, 5 passes and
// 4.999 is refused with the limit printed, while a limit of about 0 gets the message without a
// number.
bool notBelow(double value, double limit, int unit, int prec)
{
    if (value >= limit)
        return true;
    if (std::fabs(limit) <= pointTolerance())
        Oxa::koutPrintf(GetOxaCoreAppName(), 11879);
    else
        Oxa::koutPrintf(GetOxaCoreAppName(), 11877, distText(limit, unit, prec).GetString());
    return false;
}

bool notAbove(double value, double limit, int unit, int prec)
{
    if (value <= limit)
        return true;
    if (std::fabs(limit) <= pointTolerance())
        Oxa::koutPrintf(GetOxaCoreAppName(), 11880);
    else
        Oxa::koutPrintf(GetOxaCoreAppName(), 11878, distText(limit, unit, prec).GetString());
    return false;
}

// With the guard off every value passes. The bounds are printed in unit 2, whatever unit the
// prompt itself uses.
bool realistic(bool useSafeGuard, double value, double min, double max, int prec)
{
    if (!useSafeGuard || (min <= value && value <= max))
        return true;
    Oxa::koutPrintf(GetOxaCoreAppName(), 11883, distText(min, 2, prec).GetString(),
                    distText(max, 2, prec).GetString());
    return false;
}

} // namespace OxaUiPrChecks

#include "ge/KoGePoint3d.h"

namespace OxaUiPrChecks {

void toArray(const KoGePoint3d& p, double out[3])
{
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

// The result points into buf, so the caller must keep buf alive for as long as the pointer is
// used. The buffer is filled even when null is returned.
const double* basePoint(const KoGePoint3d& p, bool use, double buf[3])
{
    toArray(p, buf);
    return use ? buf : nullptr;
}

KoGePoint3d fromArray(const double p[3])
{
    return KoGePoint3d(p[0], p[1], p[2]);
}

} // namespace OxaUiPrChecks
