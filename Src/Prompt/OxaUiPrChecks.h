// What the value prompts of both families share: the input bits of their type codes, the
// checks of a typed value with their refusal messages, and the texts of numbers.
#pragma once

#include "OxaRmCString.h"

namespace OxaUiPrChecks {

// Input bits of the distance, real and integer types 1 to 3 (negative, zero, both refused).
int typeBits(int type);
// A length or an angle as the command line shows it (-1: the drawing's unit or precision).
OxaRmCString distText(double value, int unit, int prec);
OxaRmCString angText(double value, int unit, int prec);
// A prompt line from a format whose first argument is the message.
OxaRmCString promptLine(const wchar_t* format, const OxaRmCString& message);
OxaRmCString promptLine(const wchar_t* format, const OxaRmCString& message, const OxaRmCString& text);
OxaRmCString promptLineInt(const wchar_t* format, const OxaRmCString& message, int value);
// The message with one blank at its end, to stand apart from a default in angle brackets.
OxaRmCString withTrailingBlank(const OxaRmCString& message);

// The keyword of the last -5005 reply, empty when the host has none.
OxaRmCString keyWordReply();

// Each check prints its refusal on the command line and answers false.
bool distInRange(double value, double min, double max, int unit, int prec);
bool angInRange(double value, double min, double max, int unit, int prec);
bool intInRange(int value, int min, int max);
// Not below (above) the limit; a limit of zero within the tolerance has a message of its own.
bool notBelow(double value, double limit, int unit, int prec);
bool notAbove(double value, double limit, int unit, int prec);
bool realistic(bool useSafeGuard, double value, double min, double max, int prec);

} // namespace OxaUiPrChecks

class KoGePoint3d;

namespace OxaUiPrChecks {
// A point as the host's requests take it.
void toArray(const KoGePoint3d& p, double out[3]);
// The base point of a request: the point in buf when it is used, else none.
const double* basePoint(const KoGePoint3d& p, bool use, double buf[3]);
KoGePoint3d fromArray(const double p[3]);
} // namespace OxaUiPrChecks
