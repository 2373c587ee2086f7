#include "ed/KoEdSysVars.h"

#include "KoHost.h"
#include "KoText.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbLayout.h"
#include "ed/KoEditor.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdFindFile.h"
#include "ed/KoEdViewports.h"
#include "../ap/KoApDrawing.h"

#include <cmath>

namespace kohost {

namespace {

using T = KoSysVarType;
using S = KoSysVarScope;

KoSysVarDef shortVar(const wchar_t* name, short v, short lo, short hi, S scope = S::kGlobal, bool ro = false)
{
    KoSysVarDef d;
    d.name = name;
    d.type = T::kShort;
    d.scope = scope;
    d.readOnly = ro;
    d.initial.i = v;
    d.minValue = lo;
    d.maxValue = hi;
    return d;
}

KoSysVarDef realVar(const wchar_t* name, double v, S scope = S::kGlobal, bool ro = false)
{
    KoSysVarDef d;
    d.name = name;
    d.type = T::kReal;
    d.scope = scope;
    d.readOnly = ro;
    d.initial.r = v;
    return d;
}

KoSysVarDef pointVar(const wchar_t* name, T type, double x, double y, double z, S scope, bool ro)
{
    KoSysVarDef d;
    d.name = name;
    d.type = type;
    d.scope = scope;
    d.readOnly = ro;
    d.initial.pt[0] = x;
    d.initial.pt[1] = y;
    d.initial.pt[2] = z;
    return d;
}

KoSysVarDef stringVar(const wchar_t* name, const wchar_t* v, S scope = S::kGlobal, bool ro = false)
{
    KoSysVarDef d;
    d.name = name;
    d.type = T::kString;
    d.scope = scope;
    d.readOnly = ro;
    d.initial.s = v;
    return d;
}

short restypeOf(T t)
{
    switch (t) {
    case T::kShort:
        return KoRt::kShort;
    case T::kLong:
        return KoRt::kLong;
    case T::kReal:
        return KoRt::kReal;
    case T::kPoint2d:
        return KoRt::kPoint;
    case T::kPoint3d:
        return KoRt::kPoint3d;
    case T::kString:
        return KoRt::kStr;
    }
    return KoRt::kNone;
}

// Converts a caller's value to the variable's type; false for a value of another kind.
bool fromResbuf(const KoSysVarDef& d, const resbuf& rb, KoSysVarValue& v)
{
    switch (d.type) {
    case T::kShort:
        if (rb.restype == KoRt::kShort) {
            v.i = rb.resval.rint;
            return true;
        }
        if (rb.restype == KoRt::kLong) {
            if (rb.resval.rlong < -32768 || rb.resval.rlong > 32767)
                return false;
            v.i = static_cast<short>(rb.resval.rlong);
            return true;
        }
        return false;
    case T::kLong:
        if (rb.restype == KoRt::kLong) {
            v.l = rb.resval.rlong;
            return true;
        }
        if (rb.restype == KoRt::kShort) {
            v.l = rb.resval.rint;
            return true;
        }
        return false;
    case T::kReal:
        if (rb.restype == KoRt::kReal || rb.restype == KoRt::kAngle || rb.restype == KoRt::kOrient) {
            if (!std::isfinite(rb.resval.rreal))
                return false;
            v.r = rb.resval.rreal;
            return true;
        }
        if (rb.restype == KoRt::kShort) {
            v.r = rb.resval.rint;
            return true;
        }
        return false;
    case T::kPoint2d:
    case T::kPoint3d:
        if (rb.restype != KoRt::kPoint && rb.restype != KoRt::kPoint3d)
            return false;
        for (int k = 0; k < 3; ++k)
            if (!std::isfinite(rb.resval.rpoint[k]))
                return false;
        v.pt[0] = rb.resval.rpoint[0];
        v.pt[1] = rb.resval.rpoint[1];
        v.pt[2] = (d.type == T::kPoint3d && rb.restype == KoRt::kPoint3d) ? rb.resval.rpoint[2] : 0.0;
        return true;
    case T::kString:
        if (rb.restype != KoRt::kStr || !rb.resval.rstring)
            return false;
        v.s = rb.resval.rstring;
        return true;
    }
    return false;
}

} // namespace

bool sameValue(KoSysVarType t, const KoSysVarValue& a, const KoSysVarValue& b)
{
    switch (t) {
    case T::kShort:
        return a.i == b.i;
    case T::kLong:
        return a.l == b.l;
    case T::kReal:
        return a.r == b.r;
    case T::kPoint2d:
        return a.pt[0] == b.pt[0] && a.pt[1] == b.pt[1];
    case T::kPoint3d:
        return a.pt[0] == b.pt[0] && a.pt[1] == b.pt[1] && a.pt[2] == b.pt[2];
    case T::kString:
        return a.s == b.s;
    }
    return false;
}

namespace {

bool inRange(const KoSysVarDef& d, const KoSysVarValue& v)
{
    return d.type != T::kShort || (v.i >= d.minValue && v.i <= d.maxValue);
}

const KoApDocument* currentDocumentKey() { return curDoc(); }

struct SysVarArea : KoHostArea {
    KoSysVarTable table;
};

} // namespace

KoSysVarTable::KoSysVarTable()
{
    // Per-drawing settings.
    define(shortVar(L"LUNITS", 2, 1, 5, S::kDrawing));
    define(shortVar(L"LUPREC", 4, 0, 8, S::kDrawing));
    define(shortVar(L"AUNITS", 0, 0, 4, S::kDrawing));
    define(shortVar(L"AUPREC", 0, 0, 8, S::kDrawing));
    define(realVar(L"ANGBASE", 0.0, S::kDrawing));
    define(shortVar(L"ANGDIR", 0, 0, 1, S::kDrawing));
    define(shortVar(L"INSUNITS", 4, 0, 24, S::kDrawing)); // millimetres
    define(shortVar(L"MEASUREMENT", 1, 0, 1, S::kDrawing));
    define(realVar(L"DIMSCALE", 1.0, S::kDrawing));
    define(realVar(L"DIMDLI", 3.75, S::kDrawing));
    define(shortVar(L"DIMZIN", 8, 0, 15, S::kDrawing));
    define(shortVar(L"TILEMODE", 1, 0, 1, S::kDrawing));
    define(shortVar(L"EXTNAMES", 1, 0, 1, S::kDrawing));
    define(shortVar(L"INDEXCTL", 0, 0, 3, S::kDrawing));
    define(shortVar(L"LWUNITS", 1, 0, 1));
    define(stringVar(L"CLAYER", L"0", S::kDrawing));
    define(stringVar(L"CANNOSCALE", L"1:1", S::kDrawing));
    define(stringVar(L"UCSNAME", L"", S::kDrawing, true));
    define(realVar(L"ELEVATION", 0.0, S::kDrawing));
    define(realVar(L"PELEVATION", 0.0, S::kDrawing));
    define(stringVar(L"HPNAME", L"ANSI31", S::kDrawing));
    define(realVar(L"HPANG", 0.0, S::kDrawing));
    define(realVar(L"HPSCALE", 1.0, S::kDrawing));
    define(realVar(L"HPSPACE", 1.0, S::kDrawing));
    define(shortVar(L"HPDOUBLE", 0, 0, 1, S::kDrawing));
    define(realVar(L"HPGAPTOL", 0.0, S::kDrawing));
    define(shortVar(L"WORLDUCS", 1, 0, 1, S::kDrawing, true));
    define(shortVar(L"LIMCHECK", 0, 0, 1, S::kDrawing));
    define(shortVar(L"VPLAYEROVERRIDESMODE", 1, 0, 1));

    // The editor's state of each document.
    define(shortVar(L"CMDACTIVE", 0, 0, 255, S::kDocument, true));
    define(stringVar(L"CMDNAMES", L"", S::kDocument, true));
    define(pointVar(L"LASTPOINT", T::kPoint3d, 0, 0, 0, S::kDocument, false));
    define(shortVar(L"ERRNO", 0, -32768, 32767, S::kDocument));
    define(shortVar(L"CVPORT", 2, 1, 32767, S::kDocument));
    define(realVar(L"VIEWSIZE", 100.0, S::kDocument, true));
    define(pointVar(L"VIEWDIR", T::kPoint3d, 0, 0, 1, S::kDocument, true));
    define(pointVar(L"VIEWCTR", T::kPoint3d, 0, 0, 0, S::kDocument, true));
    define(realVar(L"VIEWTWIST", 0.0, S::kDocument, true));
    define(pointVar(L"SCREENSIZE", T::kPoint2d, 1024, 768, 0, S::kDocument, true));
    define(stringVar(L"DWGNAME", L"", S::kDocument, true));
    define(stringVar(L"DWGPREFIX", L"", S::kDocument, true));
    define(shortVar(L"ANNOSELECTED", 0, 0, 2, S::kDocument, true));
    define(shortVar(L"DBMOD", 0, 0, 31, S::kDocument, true));

    // Session settings.
    define(shortVar(L"GRIPHOVER", 3, 1, 255));
    define(shortVar(L"GRIPHOT", 11, 1, 255));
    define(shortVar(L"GRIPSIZE", 5, 1, 255));
    define(shortVar(L"GRIPS", 1, 0, 2));
    define(shortVar(L"PICKFIRST", 1, 0, 1));
    define(shortVar(L"CMDECHO", 1, 0, 1));
    define(shortVar(L"FILEDIA", 1, 0, 1));
    define(shortVar(L"EXPERT", 0, 0, 5));
    define(shortVar(L"ORTHOMODE", 0, 0, 1));
    define(shortVar(L"RIBBONSTATE", 0, 0, 1, S::kGlobal, true));
    define(shortVar(L"PREVIEWFILTER", 7, 0, 7));
    define(shortVar(L"PREVIEWEFFECT", 2, 0, 2));
    define(shortVar(L"PREVIEWFACEEFFECT", 1, 0, 1));
    define(shortVar(L"SELECTIONANNODISPLAY", 1, 0, 1));
    define(shortVar(L"RASTERPREVIEW", 1, 0, 1));
    define(shortVar(L"DYNMODE", 3, -3, 3));
    define(shortVar(L"CONSTRAINTINFER", 0, 0, 1));
    define(shortVar(L"MEASUREINIT", 1, 0, 1));
    define(stringVar(L"KOVAPREFIX", L"", S::kGlobal, true));

    define(stringVar(L"CTAB", L"Model", S::kDocument));

    // Kept by the host from its own state.
    m_defs[L"CTAB"].read = [] {
        KoSysVarValue v;
        KoApDocument* doc = curDoc();
        if (doc && doc->database())
            v.s = kodbLayoutManager()->findActiveLayout(true, doc->database());
        return v;
    };
    m_defs[L"CTAB"].write = [](const KoSysVarValue& v) {
        KoApDocument* doc = curDoc();
        return doc && switchLayout(doc->database(), v.s) == Kova::eOk;
    };
    m_defs[L"CMDACTIVE"].read = [] {
        KoSysVarValue v;
        v.i = static_cast<short>(cmdActiveBits());
        return v;
    };
    m_defs[L"CMDNAMES"].read = [] {
        KoSysVarValue v;
        v.s = cmdNames();
        return v;
    };
    m_defs[L"DBMOD"].read = [] {
        KoSysVarValue v;
        KoApDocument* doc = curDoc();
        v.i = static_cast<short>(doc ? doc->dbmod() : 0);
        return v;
    };
    m_defs[L"DWGNAME"].read = [] {
        KoSysVarValue v;
        KoApDocument* doc = curDoc();
        v.s = doc ? doc->docTitle() : L"";
        return v;
    };
    m_defs[L"DWGPREFIX"].read = [] {
        KoSysVarValue v;
        KoApDocument* doc = curDoc();
        std::wstring path = doc ? doc->fileName() : L"";
        size_t slash = path.find_last_of(L"/\\");
        v.s = slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
        return v;
    };
    m_defs[L"KOVAPREFIX"].read = [] {
        KoSysVarValue v;
        for (const std::wstring& dir : supportFolders())
            v.s += dir + L";";
        return v;
    };
}

void KoSysVarTable::define(KoSysVarDef def)
{
    def.name = toUpper(def.name);
    std::wstring key = def.name;
    m_defs[key] = std::move(def);
}

const KoSysVarDef* KoSysVarTable::find(const std::wstring& name) const
{
    std::wstring key = toUpper(name);
    auto it = m_defs.find(key);
    if (it != m_defs.end())
        return &it->second;
    // Every other header variable of the drawing is a per-drawing system variable too.
    KoApDocument* doc = curDoc();
    KoSysVarType t;
    if (!doc || !doc->database() || !headerVarType(doc->database(), key, t))
        return nullptr;
    KoSysVarDef d;
    d.name = key;
    d.type = t;
    d.scope = S::kDrawing;
    return &m_defs.emplace(key, std::move(d)).first->second;
}

KoSysVarValue* KoSysVarTable::slot(const KoSysVarDef& d) const
{
    std::map<std::wstring, KoSysVarValue>* store;
    if (d.scope == S::kGlobal) {
        store = const_cast<std::map<std::wstring, KoSysVarValue>*>(&m_global);
    } else {
        // Per-drawing values follow the drawing's document; a session without a
        // document keeps them under the null document.
        store = &m_perDocument[currentDocumentKey()];
    }
    auto it = store->find(d.name);
    if (it == store->end())
        it = store->emplace(d.name, d.initial).first;
    return &it->second;
}

bool KoSysVarTable::value(const std::wstring& name, KoSysVarValue& v) const
{
    const KoSysVarDef* d = find(name);
    if (!d)
        return false;
    if (d->read) {
        v = d->read();
        return true;
    }
    if (d->scope == S::kDrawing) {
        KoApDocument* doc = curDoc();
        if (doc && doc->database() && headerVarRead(doc->database(), d->name, v))
            return true;
    }
    KoSysVarValue* s = slot(*d);
    if (!s)
        return false;
    v = *s;
    return true;
}

bool KoSysVarTable::store(const KoSysVarDef& d, const KoSysVarValue& v)
{
    if (d.write)
        return d.write(v);
    if (d.scope == S::kDrawing) {
        KoApDocument* doc = curDoc();
        KoSysVarType t;
        if (doc && doc->database() && headerVarType(doc->database(), d.name, t))
            return headerVarWrite(doc->database(), d.name, v);
    }
    KoSysVarValue* s = slot(d);
    if (!s)
        return false;
    *s = v;
    return true;
}

bool KoSysVarTable::hostSet(const std::wstring& name, const KoSysVarValue& v)
{
    const KoSysVarDef* d = find(name);
    if (!d || !inRange(*d, v))
        return false;
    // Reactors hear of what the host changes, as of what callers set; a value set again is no change.
    KoSysVarValue before;
    if (value(d->name, before) && sameValue(d->type, before, v))
        return true;
    std::wstring key = d->name;
    fireSysVarWillChange(key.c_str());
    bool ok = store(*d, v);
    fireSysVarChanged(key.c_str(), ok);
    return ok;
}

void KoSysVarTable::forgetDocument(const KoApDocument* doc) { m_perDocument.erase(doc); }

std::vector<std::wstring> KoSysVarTable::names() const
{
    std::vector<std::wstring> out;
    for (const auto& [k, d] : m_defs)
        out.push_back(k);
    return out;
}

int KoSysVarTable::getVar(const wchar_t* name, resbuf* result) const
{
    if (!name || !result)
        return KoRes::kError;
    const KoSysVarDef* d = find(name);
    KoSysVarValue v;
    if (!d || !value(name, v))
        return KoRes::kError;
    result->restype = restypeOf(d->type);
    switch (d->type) {
    case T::kShort:
        result->resval.rint = v.i;
        break;
    case T::kLong:
        result->resval.rlong = v.l;
        break;
    case T::kReal:
        result->resval.rreal = v.r;
        break;
    case T::kPoint2d:
    case T::kPoint3d:
        for (int k = 0; k < 3; ++k)
            result->resval.rpoint[k] = v.pt[k];
        if (d->type == T::kPoint2d)
            result->resval.rpoint[2] = 0;
        break;
    case T::kString:
        result->resval.rstring = koutNewString(v.s.c_str());
        break;
    }
    return KoRes::kNorm;
}

int KoSysVarTable::setVar(const wchar_t* name, const resbuf* value)
{
    if (!name || !value)
        return KoRes::kError;
    const KoSysVarDef* d = find(name);
    if (!d || d->readOnly)
        return KoRes::kError;
    KoSysVarValue v;
    if (!fromResbuf(*d, *value, v) || !inRange(*d, v))
        return KoRes::kError;
    std::wstring key = d->name;
    kohost::fireSysVarWillChange(key.c_str());
    bool ok = store(*d, v);
    kohost::fireSysVarChanged(key.c_str(), ok);
    return ok ? KoRes::kNorm : KoRes::kError;
}

KoSysVarTable& sysvars() { return KoHost::instance().area<SysVarArea>().table; }

int sysvarInt(const wchar_t* name, int fallback)
{
    KoSysVarValue v;
    const KoSysVarDef* d = sysvars().find(name);
    if (!d || d->type != T::kShort || !sysvars().value(name, v))
        return fallback;
    return v.i;
}

double sysvarReal(const wchar_t* name, double fallback)
{
    KoSysVarValue v;
    const KoSysVarDef* d = sysvars().find(name);
    if (!d || d->type != T::kReal || !sysvars().value(name, v))
        return fallback;
    return v.r;
}

std::wstring sysvarString(const wchar_t* name)
{
    KoSysVarValue v;
    const KoSysVarDef* d = sysvars().find(name);
    if (!d || d->type != T::kString || !sysvars().value(name, v))
        return {};
    return v.s;
}

void setSysvarInt(const wchar_t* name, int v)
{
    KoSysVarValue val;
    val.i = static_cast<short>(v);
    sysvars().hostSet(name, val);
}

void setSysvarPoint(const wchar_t* name, const double pt[3])
{
    KoSysVarValue val;
    for (int k = 0; k < 3; ++k)
        val.pt[k] = pt[k];
    sysvars().hostSet(name, val);
}

} // namespace kohost

int koedGetVar(const wchar_t* name, resbuf* result) { return kohost::sysvars().getVar(name, result); }
int koedSetVar(const wchar_t* name, const resbuf* value) { return kohost::sysvars().setVar(name, value); }
