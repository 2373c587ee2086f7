/*
 * Shows and changes the host's system variables. A command first takes a name typed earlier or
 * asks for one, and a question mark turns it into a listing filtered by a pattern. Otherwise the
 * variable's definition decides three things: how its value is printed, which request reads the
 * new one and how the result buffer is filled. That buffer goes to koedSetVar, and a refused value
 * is asked for again until one is accepted or the user ends the request.
 */
#include "KoCmdVariables.h"

#include "KoCmdSupport.h"
#include "KoFormat.h"
#include "KoText.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdIo.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoutPrintf.h"
#include "ed/KoutWcMatch.h"

namespace kohost {

namespace {

// These names must be upper case, as cmdSetvar makes them; the angles among the reals are printed
// by angleText and asked for with koedGetOrient instead of as plain numbers.
bool isAngle(const std::wstring& name) { return name == L"ANGBASE" || name == L"HPANG" || name == L"VIEWTWIST"; }

std::wstring valueText(const KoSysVarDef& d, const KoSysVarValue& v)
{
    switch (d.type) {
    case KoSysVarType::kShort:
        return std::to_wstring(v.i);
    case KoSysVarType::kLong:
        return std::to_wstring(v.l);
    case KoSysVarType::kReal:
        return isAngle(d.name) ? angleText(v.r) : formatWide(L"%.4f", v.r);
    case KoSysVarType::kPoint2d:
        return formatWide(L"%.4f,%.4f", v.pt[0], v.pt[1]);
    case KoSysVarType::kPoint3d:
        return formatWide(L"%.4f,%.4f,%.4f", v.pt[0], v.pt[1], v.pt[2]);
    case KoSysVarType::kString:
        return L"\"" + v.s + L"\"";
    }
    return {};
}

void listVariables()
{
    std::wstring pattern;
    KoAsk a = askText(L"\nEnter variable(s) to list <*>: ", pattern, false);
    if (a == KoAsk::kStop)
        return;
    // Enter lists everything, as the prompt's default promises.
    if (a == KoAsk::kNone)
        pattern = L"*";
    std::wstring text;
    for (const std::wstring& name : sysvars().names()) {
        const KoSysVarDef* d = sysvars().find(name);
        KoSysVarValue v;
        // Names without a definition or a readable value are left out of the list without a
        // message.
        if (!d || koutWcMatchEx(name.c_str(), pattern.c_str(), true) != KoRes::kNorm || !sysvars().value(name, v))
            continue;
        text += L"\n" + name;
        // Values start in column 17: CVPORT has 6 letters and gets 10 blanks. A name of 16 letters
        // or more still gets one blank, so it never runs into its value.
        text.append(name.size() < 16 ? 16 - name.size() : 1, L' ');
        text += valueText(*d, v);
        if (d->readOnly)
            text += L"  (read only)";
    }
    hostWrite(text + L"\n");
}

// Asks for the new value in the variable's own kind; kNone keeps the value.
KoAsk askValue(const KoSysVarDef& d, const std::wstring& prompt, resbuf& rb)
{
    int rc = KoRes::kError;
    switch (d.type) {
    case KoSysVarType::kShort: {
        int v = 0;
        rc = koedGetInt(prompt.c_str(), &v);
        rb.restype = KoRt::kShort;
        rb.resval.rint = static_cast<short>(v);
        break;
    }
    case KoSysVarType::kLong: {
        int v = 0;
        rc = koedGetInt(prompt.c_str(), &v);
        rb.restype = KoRt::kLong;
        rb.resval.rlong = v;
        break;
    }
    case KoSysVarType::kReal:
        rb.restype = KoRt::kReal;
        rc = isAngle(d.name) ? koedGetOrient(nullptr, prompt.c_str(), &rb.resval.rreal)
                             : koedGetReal(prompt.c_str(), &rb.resval.rreal);
        break;
    case KoSysVarType::kPoint2d:
    case KoSysVarType::kPoint3d:
        // A 2D variable is also asked for and passed on as a 3D point.
        rb.restype = KoRt::kPoint3d;
        rc = koedGetPoint(nullptr, prompt.c_str(), rb.resval.rpoint);
        break;
    case KoSysVarType::kString: {
        wchar_t text[512];
        rc = koedGetString(1, prompt.c_str(), text, 512);
        // An empty line counts as Enter, so the variable keeps its value.
        if (rc == KoRes::kNorm && !*text)
            rc = KoRes::kNone;
        rb.restype = KoRt::kStr;
        // The copy belongs to rb, and cmdSetvar frees it after koedSetVar. Without a value the
        // pointer is null and there is nothing to free.
        rb.resval.rstring = rc == KoRes::kNorm ? koutNewString(text) : nullptr;
        break;
    }
    }
    return askResult(rc);
}

} // namespace

void cmdSetvar()
{
    std::wstring name = takeTypedVariable();
    if (name.empty()) {
        KoAsk a = askText(L"\nEnter variable name or [?]: ", name, false);
        if (a != KoAsk::kValue)
            return;
    }
    if (name == L"?") {
        listVariables();
        return;
    }
    name = toUpper(name);
    const KoSysVarDef* d = sysvars().find(name);
    KoSysVarValue current;
    if (!d || !sysvars().value(name, current)) {
        hostWrite(L"\nUnknown variable name.  Type SETVAR ? for a list of variables.\n");
        return;
    }
    if (d->readOnly) {
        hostWrite(L"\n" + name + L" = " + valueText(*d, current) + L" (read only)\n");
        return;
    }
    const KoSysVarDef def = *d; // the table may grow while we ask
    const std::wstring prompt = L"\nEnter new value for " + name + L" <" + valueText(def, current) + L">: ";
    for (;;) {
        // Each pass starts with a cleared buffer, so nothing of a refused value is carried over.
        resbuf rb{};
        KoAsk a = askValue(def, prompt, rb);
        if (a != KoAsk::kValue)
            return;
        int rc = koedSetVar(name.c_str(), &rb);
        if (rb.restype == KoRt::kStr)
            koutDelBuffer(rb.resval.rstring);
        if (rc == KoRes::kNorm)
            return;
        if (def.type == KoSysVarType::kShort)
            koutPrintf(L"\nRequires an integer between %d and %d.\n", def.minValue, def.maxValue);
        else
            hostWrite(L"\nThe value was refused.\n");
    }
}

} // namespace kohost
