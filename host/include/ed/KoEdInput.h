// The command line's value requests. Each prints its prompt, reads one line from the
// current document's input and answers 5100 (a value), 5000 (none: an empty line),
// -5001 (error), -5002 (cancel: "^C" or the end of the input), -5005 (a keyword, read
// it with koedGetInput) or 5027 ("~modeless"). A reply that fits nothing is refused with
// a message and the prompt is asked again. The grammar is in host/ed/README.md.
#pragma once

#include "KoResbuf.h"
#include "ed/KoEdInputParser.h"

#include <cstddef>
#include <string>

// Bits of koedInitGet; they apply to the next request only.
namespace KoRsg {
enum : int {
    kNoNull = 1,     // an empty reply is refused
    kNoZero = 2,     // zero is refused
    kNoNeg = 4,      // a negative value is refused
    kNoLim = 8,      // no drawing-limits check
    kGetZ = 16,      // 3D points: the z of a typed point is kept
    kDash = 32,      // dashed rubber band
    k2D = 64,        // distances in the xy plane only
    kOther = 128,    // any other text is accepted as a keyword reply
    kDDistFirst = 256,
    kTrackUcs = 512,
    kNoOrthoZ = 1024,
    kNoOsnap = 2048,
    kNoDDist = 4096,
};
}

int koedInitGet(int val, const wchar_t* kwl);
int koedGetInt(const wchar_t* prompt, int* result);
int koedGetReal(const wchar_t* prompt, double* result);
// A number, or two points (the first is pt when given).
int koedGetDist(const kods_point pt, const wchar_t* prompt, double* result);
// An angle measured from ANGBASE (koedGetAngle) or from east (koedGetOrient): a number in
// the drawing's angle units, or a second point from pt (two points without pt).
int koedGetAngle(const kods_point pt, const wchar_t* prompt, double* result);
int koedGetOrient(const kods_point pt, const wchar_t* prompt, double* result);
int koedGetPoint(const kods_point pt, const wchar_t* prompt, kods_point result);
// The other corner of a rectangle from pt (required).
int koedGetCorner(const kods_point pt, const wchar_t* prompt, kods_point result);
// One of the keywords; the result is the global keyword.
int koedGetKword(const wchar_t* prompt, wchar_t* result, size_t bufLen = 512);
// Any text; with cronly 0 a blank ends it (the rest of the line answers the next request).
int koedGetString(int cronly, const wchar_t* prompt, wchar_t* result, size_t bufLen = 512);
// The global keyword (or the other text) of the last -5005 answer.
int koedGetInput(wchar_t* str, size_t bufLen = 512);

namespace kohost {

// What kind of request is waiting, for the observers below.
enum class KoEdRequest { kInt, kReal, kDist, kAngle, kOrient, kPoint, kCorner, kKeyword, kString, kOther };

// Sees every request and the events that arrive while one waits (edsel's input contexts,
// point monitors and drags build on this).
class KoEdInputObserver {
public:
    virtual ~KoEdInputObserver();
    virtual void beginRequest(KoEdRequest, const wchar_t* /*prompt*/, const double* /*basePoint*/) {}
    // value: the answer (point, number or text) when status is 5100, else null.
    virtual void endRequest(KoEdRequest, int /*status*/, const resbuf* /*value*/, const wchar_t* /*keyword*/) {}
    // "~move x,y", "~key NAME" and other events; true when handled (the request waits on).
    virtual bool inputEvent(const KoEdEvent&) { return false; }
};
void addInputObserver(KoEdInputObserver* o);
void removeInputObserver(KoEdInputObserver* o);

// The state koedInitGet left for the next request, taken (and cleared) by it.
struct KoEdInitGet {
    int bits = 0;
    std::wstring keywords;
};
KoEdInitGet takeInitGet();

// Reads the answer to a request: prints the prompt, lets observers take events, runs
// transparent commands ("'NAME") and asks again after them, with `again` when given (a drag
// that shows its prompt once), else with the prompt. False at the end of input (the running
// command is then marked cancelled).
bool readRequestLine(const std::wstring& prompt, const KoEdInputParser& parser, KoEdInputParser::Line& out,
                     const std::wstring* again = nullptr);
// Hands an event line to the input observers (monitors, drags, rollovers), or fires the modeless
// operation's editor events for "~modeless"; true when it was taken.
bool dispatchInputEvent(const KoEdEvent& ev);
// The answer that koedGetInput gives.
void setLastInput(const std::wstring& text);
// Prints the host's refusal of a reply.
void refuseReply(const wchar_t* message);

} // namespace kohost
