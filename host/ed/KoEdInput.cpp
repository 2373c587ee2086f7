/*
 * Runs the requests that ask the user for numbers, points, angles, keywords and text. koedInitGet
 * stores keywords and limits for the next request; a koedGet function then passes a parser for its
 * kind of value to ask, which reads lines through readRequestLine until one is accepted or the
 * request ends otherwise. readRequestLine deals with events and transparent commands before ask
 * sees the line. Observers hear the start and end of each request run by ask. Points entered
 * update LASTPOINT, from which later relative points are measured.
 */
#include "ed/KoEdInput.h"

#include "KoHost.h"
#include "KoText.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocState.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdIo.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoEdUnits.h"
#include "ed/KoEditor.h"
#include "ed/KoutPrintf.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <functional>
#include <vector>

namespace kohost {

namespace {

// State shared by the requests: pending waits for the next request, lastInput keeps the latest
// keyword or free text for koedGetInput, and the observers are not owned.
struct InputArea : KoHostArea {
    KoEdInitGet pending;
    std::wstring lastInput;
    std::vector<KoEdInputObserver*> observers;
};

InputArea& ia() { return KoHost::instance().area<InputArea>(); }

template <class F>
void notify(F&& f)
{
    forEachStillListed(ia().observers, f);
}

// Counts the request as running on the document, so that the document is not quiescent.
// The request may end with another document current (or its own closed): the count goes back
// on the document it was made on, while that is open.
struct PromptScope {
    KoApDocument* doc;
    PromptScope() : doc(curDoc())
    {
        if (doc)
            ++doc->state().promptDepth;
    }
    ~PromptScope()
    {
        if (doc && kodocManager()->isOpen(doc))
            --doc->state().promptDepth;
    }
};

// A refused value: the message says what the request wants.
struct Verdict {
    bool ok = false;
    // Null makes ask show its general "Invalid input." message.
    const wchar_t* refusal = nullptr;
};

using ValueFn = std::function<Verdict(const std::wstring& text, resbuf& value)>;

// The common loop of the requests. parse checks the text, writes the caller's result itself and
// fills value for the observers. With emptyIsValue an empty line goes to parse too, instead of
// ending the request with kNone.
int ask(KoEdRequest kind, const wchar_t* prompt, const double* base, const ValueFn& parse,
        bool emptyIsValue = false)
{
    // Taken at once, so a request made while this one runs, such as one for a second point, does
    // not inherit its keywords and limits.
    KoEdInitGet ig = takeInitGet();
    KoEdInputParser parser(ig.keywords);
    std::wstring p = prompt ? prompt : L"";
    notify([&](KoEdInputObserver* o) { o->beginRequest(kind, p.c_str(), base); });
    PromptScope scope;
    int status;
    resbuf value{};
    // Marks value as empty, so the cleanup at the end frees a string only if parse stored one.
    value.restype = KoRt::kNone;
    std::wstring keyword;
    while (true) {
        KoEdInputParser::Line line;
        if (!readRequestLine(p, parser, line)) {
            status = KoRes::kCancel;
            break;
        }
        if (line.kind == KoEdInputParser::Kind::kCancel) {
            markCommandCancelled();
            status = KoRes::kCancel;
            break;
        }
        if (line.kind == KoEdInputParser::Kind::kEvent) {
            // readRequestLine has already told the editor reactors; here the request just ends.
            if (line.event.name == L"modeless") {
                status = KoRes::kModeless;
                break;
            }
            refuseReply(L"Invalid input.");
            continue;
        }
        if (line.kind == KoEdInputParser::Kind::kKeyword) {
            // Reports the keyword's global name, whatever form the user typed.
            keyword = parser.keywords().global(static_cast<size_t>(line.keyword));
            setLastInput(keyword);
            status = KoRes::kKeyword;
            break;
        }
        if (line.kind == KoEdInputParser::Kind::kEmpty && !emptyIsValue) {
            // With kNoNull an empty line is refused and the prompt repeated; otherwise it ends the
            // request with kNone and the caller's result is not written.
            if (ig.bits & KoRsg::kNoNull) {
                refuseReply(L"A value is required.");
                continue;
            }
            status = KoRes::kNone;
            break;
        }
        Verdict v = parse(line.text, value);
        if (v.ok) {
            status = KoRes::kNorm;
            break;
        }
        // With kOther, text that parse refuses ends the request as if it were a keyword, exactly
        // as typed, and the refusal message is not shown.
        if (ig.bits & KoRsg::kOther) {
            keyword = line.text;
            setLastInput(keyword);
            status = KoRes::kKeyword;
            break;
        }
        refuseReply(v.refusal ? v.refusal : L"Invalid input.");
    }
    // Observers get a value only with kNorm; for other endings the pointer is null.
    const resbuf* shown = status == KoRes::kNorm ? &value : nullptr;
    notify([&](KoEdInputObserver* o) { o->endRequest(kind, status, shown, keyword.c_str()); });
    // Freed after endRequest, so an observer that wants the text later must copy it.
    if (value.restype == KoRt::kStr)
        koutDelBuffer(value.resval.rstring);
    return status;
}

// The bits that limit numbers, checked once the number is read.
const wchar_t* numberRefusal(double v, int bits)
{
    // The two limits are separate: zero passes kNoNeg and is stopped only by kNoZero.
    if ((bits & KoRsg::kNoZero) && v == 0)
        return L"Value must be nonzero.";
    if ((bits & KoRsg::kNoNeg) && v < 0)
        return L"Value must be positive.";
    return nullptr;
}

// Falls back to the origin when LASTPOINT has no value.
void lastPoint(double out[3])
{
    KoSysVarValue v;
    if (sysvars().value(L"LASTPOINT", v)) {
        for (int k = 0; k < 3; ++k)
            out[k] = v.pt[k];
    } else {
        out[0] = out[1] = out[2] = 0;
    }
}

// Gives parsePoint the last point and the current elevation to complete what the user typed. It
// does not change LASTPOINT; callers do that once they take the point.
bool readPoint(const std::wstring& text, double out[3])
{
    double last[3];
    lastPoint(last);
    double elevation = sysvarReal(L"ELEVATION", 0.0);
    if (!KoEdInputParser::parsePoint(text, last, elevation, out))
        return false;
    return true;
}

// With LIMCHECK on, a point outside the drawing limits is refused unless the request says not to check.
bool outsideLimits(const double p[3], int bits)
{
    if ((bits & KoRsg::kNoLim) || sysvarInt(L"LIMCHECK", 0) == 0)
        return false;
    KoSysVarValue lo, hi;
    // Without both corners there is nothing to check against, so the point passes.
    if (!sysvars().value(L"LIMMIN", lo) || !sysvars().value(L"LIMMAX", hi))
        return false;
    // Points on the edge count as inside, and z is not looked at. With limits 0,0 to 12,9 the
    // point 12,9 passes and 12.5,3 is refused.
    return p[0] < lo.pt[0] || p[1] < lo.pt[1] || p[0] > hi.pt[0] || p[1] > hi.pt[1];
}

void setValuePoint(resbuf& value, const double p[3])
{
    value.restype = KoRt::kPoint3d;
    for (int k = 0; k < 3; ++k)
        value.resval.rpoint[k] = p[k];
}

// Asks for the second point of a distance or an angle; false when the reply is not a point.
int secondPoint(const double first[3], double out[3])
{
    // Returns the status of a full nested request, to be compared with kNorm. The outer request
    // has already taken its settings, so they do not apply here.
    return koedGetPoint(first, L"\nSpecify second point: ", out);
}

// With flat set the height difference is ignored: from 0,0,0 to 3,4,12 the result is 5 instead of
// 13.
double distanceOf(const double a[3], const double b[3], bool flat)
{
    double dx = b[0] - a[0], dy = b[1] - a[1], dz = flat ? 0.0 : b[2] - a[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

// An observer leaves the list by itself when destroyed, so notify does not reach a dead one.
KoEdInputObserver::~KoEdInputObserver() { removeInputObserver(this); }

void addInputObserver(KoEdInputObserver* o)
{
    if (o && std::find(ia().observers.begin(), ia().observers.end(), o) == ia().observers.end())
        ia().observers.push_back(o);
}

void removeInputObserver(KoEdInputObserver* o)
{
    // Observers can outlive the host. Once it is gone or shutting down, its area must not be
    // touched.
    if (!KoHost::exists() || KoHost::shuttingDown())
        return;
    auto& v = ia().observers;
    v.erase(std::remove(v.begin(), v.end(), o), v.end());
}

// Returns true if the event was taken. A modeless event goes to the editor reactors as a start and
// end pair; other events go to the input observers.
bool dispatchInputEvent(const KoEdEvent& ev)
{
    if (ev.name == L"modeless") {
        // Something outside the prompt ran.
        std::wstring context = ev.args;
        fireEditor([&](KoEditorReactor* r) { r->modelessOperationWillStart(context.c_str()); });
        fireEditor([&](KoEditorReactor* r) { r->modelessOperationEnded(context.c_str()); });
        return true;
    }
    bool handled = false;
    // The test of handled comes first, so once an observer takes the event the ones after it are
    // not asked.
    notify([&](KoEdInputObserver* o) { handled = handled || o->inputEvent(ev); });
    return handled;
}

// Hands over the pending settings and resets them, so one koedInitGet serves one request.
KoEdInitGet takeInitGet()
{
    KoEdInitGet g = std::move(ia().pending);
    ia().pending = KoEdInitGet{};
    return g;
}

void setLastInput(const std::wstring& text) { ia().lastInput = text; }

void refuseReply(const wchar_t* message) { koutPrintf(L"\n%s\n", message); }

// Reads one line and classifies it, staying in the loop for lines that are not answers. False
// means that no line could be read and the command is marked cancelled. If again is given, it
// replaces the prompt after a transparent command.
bool readRequestLine(const std::wstring& prompt, const KoEdInputParser& parser, KoEdInputParser::Line& out,
                     const std::wstring* again)
{
    KoEdRequestHint hint;
    // Copied from the hint in force, because the new hint replaces it for the length of this call
    // and the caller's choice about blanks would be lost.
    hint.blanks = currentRequestHint().blanks;
    for (size_t i = 0; i < parser.keywords().size(); ++i)
        hint.keywords.push_back(parser.keywords().local(i));
    KoEdRequestHintScope hintScope(std::move(hint));
    std::wstring shown = prompt;
    while (true) {
        std::wstring line;
        if (!readAnswer(shown, line)) {
            markCommandCancelled();
            return false;
        }
        out = parser.classify(line);
        // A modeless operation ends the request with 5027; an event an observer takes leaves it waiting.
        if (out.kind == KoEdInputParser::Kind::kEvent && dispatchInputEvent(out.event) &&
            out.event.name != L"modeless") {
            shown.clear(); // the request still waits under the prompt already shown
            continue;
        }
        // "'NAME" runs a transparent command inside the request, then asks again.
        if (out.kind == KoEdInputParser::Kind::kText && out.text.size() > 1 && out.text[0] == L'\'') {
            std::wstring name = out.text.substr(1);
            // Strips the prefixes, so "'_.NAME" is looked up as "NAME". The local name is tried
            // first, then the global one.
            while (!name.empty() && (name[0] == L'_' || name[0] == L'.'))
                name.erase(0, 1);
            KoEdCommand* cmd = koedCommandStack()->lookupLocalCmd(name.c_str());
            if (!cmd)
                cmd = koedCommandStack()->lookupGlobalCmd(name.c_str());
            // Text that names no command, or one without kTransparent, falls through and is
            // returned as an ordinary answer.
            if (cmd && (cmd->commandFlags() & Kova::kTransparent)) {
                runCommand(cmd, true);
                hostWrite(L"\nResuming command.");
                shown = again ? *again : prompt;
                continue;
            }
        }
        return true;
    }
}

} // namespace kohost

using namespace kohost;

// Replaces earlier pending settings completely rather than adding to them.
int koedInitGet(int val, const wchar_t* kwl)
{
    ia().pending.bits = val;
    ia().pending.keywords = kwl ? kwl : L"";
    return KoRes::kNorm;
}

int koedGetInt(const wchar_t* prompt, int* result)
{
    if (!result)
        return KoRes::kError;
    // Read before ask is called, because ask takes the pending settings and resets them. The other
    // requests with limits do the same.
    int bits = ia().pending.bits;
    return ask(KoEdRequest::kInt, prompt, nullptr, [&](const std::wstring& text, resbuf& value) {
        int v;
        if (!KoEdInputParser::parseInteger(text, v))
            return Verdict{false, L"Requires an integer between -32768 and 32767."};
        if (const wchar_t* why = numberRefusal(v, bits))
            return Verdict{false, why};
        *result = v;
        value.restype = KoRt::kShort;
        value.resval.rint = static_cast<short>(v);
        return Verdict{true, nullptr};
    });
}

int koedGetReal(const wchar_t* prompt, double* result)
{
    if (!result)
        return KoRes::kError;
    int bits = ia().pending.bits;
    return ask(KoEdRequest::kReal, prompt, nullptr, [&](const std::wstring& text, resbuf& value) {
        double v;
        if (!KoEdInputParser::parseReal(text, v))
            return Verdict{false, L"Requires a number."};
        if (const wchar_t* why = numberRefusal(v, bits))
            return Verdict{false, why};
        *result = v;
        value.restype = KoRt::kReal;
        value.resval.rreal = v;
        return Verdict{true, nullptr};
    });
}

// Accepts a typed distance or a point. With pt the distance runs from pt to that point; without it
// the point is the first of two and a second is asked for. For example "1,1" followed by "@3,4"
// gives 5.
int koedGetDist(const kods_point pt, const wchar_t* prompt, double* result)
{
    if (!result)
        return KoRes::kError;
    int bits = ia().pending.bits;
    int secondStatus = KoRes::kNorm;
    int rc = ask(KoEdRequest::kDist, prompt, pt, [&](const std::wstring& text, resbuf& value) {
        double v;
        if (KoEdInputParser::parseDistance(text, v)) {
            if (const wchar_t* why = numberRefusal(v, bits))
                return Verdict{false, why};
        } else {
            double p1[3], p2[3];
            if (!readPoint(text, p1))
                return Verdict{false, L"Requires a distance or two points."};
            // Set before the second point is asked for, so that a relative reply is measured from
            // the first.
            setSysvarPoint(L"LASTPOINT", p1);
            if (pt) {
                std::copy(pt, pt + 3, p2);
            } else {
                secondStatus = secondPoint(p1, p2);
                // ok ends the outer loop although no distance was found; *result stays unwritten,
                // and the return below passes on the second request's status.
                if (secondStatus != KoRes::kNorm)
                    return Verdict{true, nullptr};
            }
            v = distanceOf(p1, p2, bits & KoRsg::k2D);
            // A measured distance cannot be negative, so only the test for zero is kept.
            if (const wchar_t* why = numberRefusal(v, bits & KoRsg::kNoZero))
                return Verdict{false, why};
        }
        *result = v;
        value.restype = KoRt::kReal;
        value.resval.rreal = v;
        return Verdict{true, nullptr};
    });
    return rc == KoRes::kNorm && secondStatus != KoRes::kNorm ? secondStatus : rc;
}

namespace {

// Shared by koedGetAngle and koedGetOrient. Both read an angle or points in the same way; fromBase
// decides whether ANGBASE is subtracted.
int askAngle(const kods_point pt, const wchar_t* prompt, double* result, bool fromBase)
{
    if (!result)
        return KoRes::kError;
    int bits = ia().pending.bits;
    int secondStatus = KoRes::kNorm;
    int rc = ask(fromBase ? KoEdRequest::kAngle : KoEdRequest::kOrient, prompt, pt,
                 [&](const std::wstring& text, resbuf& value) {
                     double raw;
                     if (!KoEdInputParser::parseAngle(text, raw)) {
                         double p1[3], p2[3];
                         if (!readPoint(text, p2))
                             return Verdict{false, L"Requires an angle or a second point."};
                         setSysvarPoint(L"LASTPOINT", p2);
                         if (pt) {
                             std::copy(pt, pt + 3, p1);
                         } else {
                             // Without pt the point just typed becomes the start, and p2 is asked
                             // for anew.
                             std::copy(p2, p2 + 3, p1);
                             secondStatus = secondPoint(p1, p2);
                             if (secondStatus != KoRes::kNorm)
                                 return Verdict{true, nullptr};
                         }
                         // Points that share x and y have no direction between them, even if their
                         // heights differ.
                         if (p1[0] == p2[0] && p1[1] == p2[1])
                             return Verdict{false, L"The two points must differ."};
                         raw = normalizeAngle(std::atan2(p2[1] - p1[1], p2[0] - p1[0]));
                     }
                     // With ANGBASE at a quarter turn, points 0,0 and 0,5 give a raw angle of
                     // pi/2: koedGetAngle returns 0 and koedGetOrient returns pi/2. The nonzero
                     // test below looks at this final value.
                     double v = fromBase ? normalizeAngle(raw - sysvarReal(L"ANGBASE", 0.0)) : raw;
                     if ((bits & KoRsg::kNoZero) && v == 0)
                         return Verdict{false, L"Value must be nonzero."};
                     *result = v;
                     value.restype = fromBase ? KoRt::kAngle : KoRt::kOrient;
                     value.resval.rreal = v;
                     return Verdict{true, nullptr};
                 });
    return rc == KoRes::kNorm && secondStatus != KoRes::kNorm ? secondStatus : rc;
}

int askPoint(KoEdRequest kind, const kods_point pt, const wchar_t* prompt, kods_point result)
{
    if (!result)
        return KoRes::kError;
    int bits = ia().pending.bits;
    return ask(kind, prompt, pt, [&](const std::wstring& text, resbuf& value) {
        double p[3];
        if (!readPoint(text, p))
            return Verdict{false, L"Requires a point (x,y or x,y,z, @dx,dy or @dist<angle)."};
        // Checked before anything is stored, so a refused point changes neither the caller's
        // result nor LASTPOINT.
        if (outsideLimits(p, bits))
            return Verdict{false, L"The point is outside the drawing limits."};
        std::copy(p, p + 3, result);
        setSysvarPoint(L"LASTPOINT", p);
        setValuePoint(value, p);
        return Verdict{true, nullptr};
    });
}

// Copies the text whole or not at all: "abc" needs len 4, and with less the buffer becomes an
// empty string and the call returns kError.
int putText(const std::wstring& s, wchar_t* out, size_t len)
{
    if (!out || len == 0)
        return KoRes::kError;
    if (s.size() + 1 > len) {
        out[0] = 0;
        return KoRes::kError;
    }
    std::wmemcpy(out, s.c_str(), s.size() + 1);
    return KoRes::kNorm;
}

} // namespace

int koedGetAngle(const kods_point pt, const wchar_t* prompt, double* result)
{
    return askAngle(pt, prompt, result, true);
}

int koedGetOrient(const kods_point pt, const wchar_t* prompt, double* result)
{
    return askAngle(pt, prompt, result, false);
}

int koedGetPoint(const kods_point pt, const wchar_t* prompt, kods_point result)
{
    return askPoint(KoEdRequest::kPoint, pt, prompt, result);
}

int koedGetCorner(const kods_point pt, const wchar_t* prompt, kods_point result)
{
    if (!pt) {
        // The settings were meant for this request. They are dropped so that the next one does not
        // pick them up.
        takeInitGet();
        return KoRes::kError;
    }
    return askPoint(KoEdRequest::kCorner, pt, prompt, result);
}

int koedGetKword(const wchar_t* prompt, wchar_t* result, size_t bufLen)
{
    if (!result) {
        takeInitGet();
        return KoRes::kError;
    }
    const KoEdInitGet& ig = ia().pending;
    // With no keywords and without kOther no reply could be accepted, so the request is refused
    // before it prompts.
    if (KoEdKeywordList(ig.keywords).empty() && !(ig.bits & KoRsg::kOther)) {
        takeInitGet();
        return KoRes::kError;
    }
    // This parser refuses everything: an answer can only come from ask's keyword match or from
    // kOther.
    int rc = ask(KoEdRequest::kKeyword, prompt, nullptr, [](const std::wstring&, resbuf&) {
        return Verdict{false, L"Invalid option keyword."};
    });
    // ask has put the keyword in lastInput. putText turns the status into kNorm, or kError if the
    // buffer is too small.
    if (rc == KoRes::kKeyword) {
        // The keyword is the answer itself here.
        return putText(ia().lastInput, result, bufLen);
    }
    if (rc != KoRes::kNorm && bufLen > 0)
        result[0] = 0;
    return rc;
}

// With cronly zero the reply ends at the first blank; otherwise the whole line is the text. An
// empty line is a valid answer and gives an empty string with kNorm.
int koedGetString(int cronly, const wchar_t* prompt, wchar_t* result, size_t bufLen)
{
    if (!result || bufLen == 0)
        return KoRes::kError;
    koedInitGet(0, nullptr); // keywords and bits do not apply to text
    KoEdRequestHint hint;
    hint.blanks = cronly != 0;
    KoEdRequestHintScope hintScope(std::move(hint));
    std::wstring answer;
    int rc = ask(
        KoEdRequest::kString, prompt, nullptr,
        [&](const std::wstring& text, resbuf& value) {
            answer = text;
            if (!cronly) {
                size_t blank = answer.find_first_of(L" \t");
                // Only the first word answers this request. From "wall 2 3" it takes "wall" and
                // puts "2 3" at the front of the document's injected input. Blanks at the end
                // alone leave nothing to pass on.
                if (blank != std::wstring::npos) {
                    std::wstring rest = answer.substr(answer.find_first_not_of(L" \t", blank) == std::wstring::npos
                                                          ? answer.size()
                                                          : answer.find_first_not_of(L" \t", blank));
                    answer.erase(blank);
                    if (!rest.empty()) {
                        if (KoApDocument* d = curDoc())
                            d->state().injected.push_front(rest);
                    }
                }
            }
            // The terminator counts: with bufLen 5 "wall" fits, and a longer word is refused and
            // asked for again.
            if (answer.size() + 1 > bufLen)
                return Verdict{false, L"The text is too long."};
            value.restype = KoRt::kStr;
            // A separate copy for the observers, which ask frees after endRequest; the caller's
            // text comes from answer.
            value.resval.rstring = koutNewString(answer.c_str());
            return Verdict{true, nullptr};
        },
        true);
    if (rc == KoRes::kNorm)
        return putText(answer, result, bufLen);
    result[0] = 0;
    return rc;
}

// Gives the text of the latest keyword or kOther reply, which a caller fetches after a request has
// returned kKeyword. Reading it does not clear it.
int koedGetInput(wchar_t* str, size_t bufLen) { return putText(ia().lastInput, str, bufLen); }
