#include "Utils/OxauVariables.h"

#include "Utils/OxaDocLockWrite.h"
#include "Utils/OxaSysVarStack.h"
#include "Utils/OxauCommon.h"
#include "ap/KoApDocManager.h"
#include "ed/KoEdScript.h"
#include "ed/KoEdSysVars.h"
#include "ge/KoGePoint2d.h"
#include "ge/KoGePoint3d.h"
#include "rx/KoRxVariable.h"

#include <cwctype>
#include <memory>
#include <new>
#include <string>
#include <utility>

namespace Oxau {
namespace {

// A value read from the host, freed (with its string) when it goes.
struct HostValue {
    resbuf rb{};
    HostValue() { rb.restype = KoRt::kNone; }
    ~HostValue()
    {
        if (koutValueKind(rb.restype) == KoRbKind::kString && rb.resval.rstring)
            koutDelBuffer(rb.resval.rstring);
    }
    HostValue(const HostValue&) = delete;
    HostValue& operator=(const HostValue&) = delete;
};

bool readVar(const wchar_t* name, HostValue& v)
{
    return name && koedGetVar(name, &v.rb) == KoRes::kNorm;
}

bool isPoint(short type)
{
    return type == KoRt::kPoint || type == KoRt::kPoint3d;
}

Kova::ErrorStatus sendVar(const wchar_t* name, const resbuf& rb)
{
    return OxaSysVarStack::setVar(name, &rb);
}

// Work on the document of db: for a read the document is made current without a lock;
// for a write it is made current with a write lock and unlocked afterwards. The host's
// active document is current again when this returns.
template <class F>
Kova::ErrorStatus inDocumentOf(KoDbDatabase* db, bool writing, F&& work)
{
    KoApDocManager* mgr = koDocManagerPtr();
    KoApDocument* doc = db ? mgr->document(db) : nullptr;
    if (!doc)
        return writing ? Kova::eInvalidInput : work();
    if (doc == mgr->curDocument())
        return work();
    const Kova::ErrorStatus es = mgr->setCurDocument(doc, writing ? KoAp::kWrite : KoAp::kNone, false);
    if (es != Kova::eOk)
        return es;
    // The lock goes and the active document is current again also when a variable's reactor
    // throws.
    struct Back {
        KoApDocManager* mgr;
        KoApDocument* doc;
        bool writing;
        ~Back()
        {
            if (writing)
                mgr->unlockDocument(doc);
            if (KoApDocument* active = mgr->mdiActiveDocument())
                mgr->setCurDocument(active, KoAp::kNone, false);
        }
    } back{mgr, doc, writing};
    return work();
}

// The first element of a symbol's value, when the symbol is set and holds that type.
template <class F>
Kova::ErrorStatus readSym(const wchar_t* name, F&& take)
{
    resbuf* list = nullptr;
    if (!name || koedGetSym(name, &list) != KoRes::kNorm)
        return Kova::eInvalidInput;
    std::unique_ptr<resbuf, int (*)(resbuf*)> owned(list, koutRelRb);
    if (!list)
        return Kova::eInvalidInput;
    return take(*list) ? Kova::eOk : Kova::eInvalidInput;
}

Kova::ErrorStatus putSym(const wchar_t* name, resbuf* list)
{
    if (!list)
        return Kova::eOutOfMemory;
    const int rc = name ? koedPutSym(name, list) : KoRes::kError;
    koutRelRb(list);
    return rc == KoRes::kNorm ? Kova::eOk : Kova::eInvalidInput;
}

// A name the script reader takes as one symbol and nothing else: no blanks, brackets,
// quotes or comment marks, and not a number.
bool isPlainSymbol(const wchar_t* name)
{
    if (!name || !*name)
        return false;
    bool allDigits = true;
    for (const wchar_t* p = name; *p; ++p) {
        const wchar_t c = *p;
        if (std::iswspace(c) || std::iswcntrl(c) || c == L'(' || c == L')' || c == L'\'' || c == L'"' ||
            c == L';' || c == L'\\' || c == L'`' || c == L',')
            return false;
        if (!std::iswdigit(c) && !(p == name && (c == L'-' || c == L'+')))
            allDigits = false;
    }
    return !allDigits;
}

constexpr size_t kQueueBuffer = 512;

} // namespace

Kova::ErrorStatus getSysVar(const wchar_t* name, int& value)
{
    HostValue v;
    if (!readVar(name, v) || v.rb.restype != KoRt::kShort)
        return Kova::eInvalidInput;
    value = static_cast<int>(v.rb.resval.rint);
    return Kova::eOk;
}

Kova::ErrorStatus getSysVar(const wchar_t* name, double& value)
{
    HostValue v;
    if (!readVar(name, v) || (v.rb.restype != KoRt::kReal && v.rb.restype != KoRt::kAngle))
        return Kova::eInvalidInput;
    value = v.rb.resval.rreal;
    return Kova::eOk;
}

Kova::ErrorStatus getSysVar(const wchar_t* name, KoGePoint2d& value)
{
    HostValue v;
    if (!readVar(name, v) || !isPoint(v.rb.restype))
        return Kova::eInvalidInput;
    value.x = v.rb.resval.rpoint[0];
    value.y = v.rb.resval.rpoint[1];
    return Kova::eOk;
}

Kova::ErrorStatus getSysVar(const wchar_t* name, KoGePoint3d& value)
{
    HostValue v;
    if (!readVar(name, v) || !isPoint(v.rb.restype))
        return Kova::eInvalidInput;
    value.x = v.rb.resval.rpoint[0];
    value.y = v.rb.resval.rpoint[1];
    value.z = v.rb.restype == KoRt::kPoint3d ? v.rb.resval.rpoint[2] : 0.0;
    return Kova::eOk;
}

Kova::ErrorStatus getSysVar(const wchar_t* name, OxaRmCString& value)
{
    HostValue v;
    if (!readVar(name, v) || v.rb.restype != KoRt::kStr)
        return Kova::eInvalidInput;
    value = v.rb.resval.rstring ? v.rb.resval.rstring : L"";
    return Kova::eOk;
}

Kova::ErrorStatus setSysVar(const wchar_t* name, int value)
{
    if (!fitsInt16(value))
        return Kova::eInvalidInput;
    return sendVar(name, hostValue(static_cast<short>(value)));
}

Kova::ErrorStatus setSysVar(const wchar_t* name, double value)
{
    return sendVar(name, hostValue(value));
}

Kova::ErrorStatus setSysVar(const wchar_t* name, const wchar_t* value)
{
    return sendVar(name, hostValue(value));
}

Kova::ErrorStatus setSysVar(const wchar_t* name, const KoGePoint2d& value)
{
    return sendVar(name, hostValue(value));
}

Kova::ErrorStatus setSysVar(const wchar_t* name, const KoGePoint3d& value)
{
    return sendVar(name, hostValue(value));
}

Kova::ErrorStatus getSysVar(const wchar_t* name, int& value, KoDbDatabase* db)
{
    return inDocumentOf(db, false, [&] { return getSysVar(name, value); });
}

Kova::ErrorStatus getSysVar(const wchar_t* name, double& value, KoDbDatabase* db)
{
    return inDocumentOf(db, false, [&] { return getSysVar(name, value); });
}

Kova::ErrorStatus getSysVar(const wchar_t* name, KoGePoint2d& value, KoDbDatabase* db)
{
    return inDocumentOf(db, false, [&] { return getSysVar(name, value); });
}

Kova::ErrorStatus getSysVar(const wchar_t* name, KoGePoint3d& value, KoDbDatabase* db)
{
    return inDocumentOf(db, false, [&] { return getSysVar(name, value); });
}

Kova::ErrorStatus getSysVar(const wchar_t* name, OxaRmCString& value, KoDbDatabase* db)
{
    return inDocumentOf(db, false, [&] { return getSysVar(name, value); });
}

Kova::ErrorStatus setSysVar(const wchar_t* name, int value, KoDbDatabase* db)
{
    return inDocumentOf(db, true, [&] { return setSysVar(name, value); });
}

Kova::ErrorStatus setSysVar(const wchar_t* name, double value, KoDbDatabase* db)
{
    return inDocumentOf(db, true, [&] { return setSysVar(name, value); });
}

Kova::ErrorStatus setSysVar(const wchar_t* name, const wchar_t* value, KoDbDatabase* db)
{
    return inDocumentOf(db, true, [&] { return setSysVar(name, value); });
}

Kova::ErrorStatus setSysVar(const wchar_t* name, const KoGePoint2d& value, KoDbDatabase* db)
{
    return inDocumentOf(db, true, [&] { return setSysVar(name, value); });
}

Kova::ErrorStatus setSysVar(const wchar_t* name, const KoGePoint3d& value, KoDbDatabase* db)
{
    return inDocumentOf(db, true, [&] { return setSysVar(name, value); });
}

Kova::ErrorStatus setRxVariable(const wchar_t* name, int value, void* context)
{
    if (!name || !fitsInt16(value))
        return Kova::eInvalidInput;
    KoRxVariablesDictionary* dict = KoRxVariablesDictionary::get();
    KoRxVariable* var = dict ? dict->getVariable(name) : nullptr;
    if (!var)
        return Kova::eInvalidInput;
    return var->setValue(hostValue(static_cast<short>(value)), context, nullptr);
}

Kova::ErrorStatus setLispVar(const wchar_t* name, const wchar_t* value)
{
    // The name goes into the expression as it is, so only a plain symbol is taken: anything
    // else could make the queued line do more than one assignment.
    if (!isPlainSymbol(name))
        return Kova::eInvalidInput;
    std::wstring expr = L"(setq ";
    expr += name;
    expr += L" \"";
    for (const wchar_t* p = value ? value : L""; *p; ++p) {
        switch (*p) {
        case L'\\':
        case L'"':
            expr += L'\\';
            expr += *p;
            break;
        // A queued expression is one line: line breaks travel as their escapes.
        case L'\n':
            expr += L"\\n";
            break;
        case L'\r':
            expr += L"\\r";
            break;
        default:
            expr += *p;
            break;
        }
    }
    expr += L"\")";
    if (expr.size() >= kQueueBuffer)
        return Kova::eInvalidInput;
    pql_queueexpr(expr.c_str());
    return Kova::eOk;
}

Kova::ErrorStatus setLispVar(const wchar_t* name, double value)
{
    return putSym(name, koutBuildList(KoRt::kReal, value, 0));
}

Kova::ErrorStatus setLispVar(const wchar_t* name, int value)
{
    if (!fitsInt16(value))
        return Kova::eInvalidInput;
    return putSym(name, koutBuildList(KoRt::kShort, value, 0));
}

Kova::ErrorStatus getLispVar(const wchar_t* name, double& value)
{
    return readSym(name, [&](const resbuf& rb) {
        if (rb.restype != KoRt::kReal && rb.restype != KoRt::kAngle && rb.restype != KoRt::kOrient)
            return false;
        value = rb.resval.rreal;
        return true;
    });
}

Kova::ErrorStatus getLispVar(const wchar_t* name, int& value)
{
    return readSym(name, [&](const resbuf& rb) {
        if (rb.restype != KoRt::kShort)
            return false;
        value = static_cast<int>(rb.resval.rint);
        return true;
    });
}

Kova::ErrorStatus getLispVar(const wchar_t* name, OxaRmCString& value)
{
    return readSym(name, [&](const resbuf& rb) {
        if (rb.restype != KoRt::kStr)
            return false;
        value = rb.resval.rstring ? rb.resval.rstring : L"";
        return true;
    });
}

Kova::ErrorStatus setLispVar(const wchar_t* name, const wchar_t* value, KoDbDatabase* db)
{
    return inDocumentOf(db, true, [&] { return setLispVar(name, value); });
}

Kova::ErrorStatus setLispVar(const wchar_t* name, double value, KoDbDatabase* db)
{
    return inDocumentOf(db, true, [&] { return setLispVar(name, value); });
}

Kova::ErrorStatus setLispVar(const wchar_t* name, int value, KoDbDatabase* db)
{
    return inDocumentOf(db, true, [&] { return setLispVar(name, value); });
}

Kova::ErrorStatus getLispVar(const wchar_t* name, double& value, KoDbDatabase* db)
{
    return inDocumentOf(db, false, [&] { return getLispVar(name, value); });
}

Kova::ErrorStatus getLispVar(const wchar_t* name, int& value, KoDbDatabase* db)
{
    return inDocumentOf(db, false, [&] { return getLispVar(name, value); });
}

Kova::ErrorStatus getLispVar(const wchar_t* name, OxaRmCString& value, KoDbDatabase* db)
{
    return inDocumentOf(db, false, [&] { return getLispVar(name, value); });
}

Kova::ErrorStatus lockDatabaseForWrite(KoDbDatabase* db, OxaDocLockWrite*& lock, bool setCurrent,
                                       bool setCurrentWithoutDocument)
{
    if (!db)
        return Kova::eInvalidInput;
    bool hasDocument = false;
    KoApDocumentIterator* it = koDocManagerPtr()->newKoApDocumentIterator();
    for (; it && !it->done(); it->step()) {
        if (it->document()->database() == db) {
            hasDocument = true;
            break;
        }
    }
    delete it;
    lock = new (std::nothrow) OxaDocLockWrite(db);
    if (!lock)
        return Kova::eOutOfMemory;
    const Kova::ErrorStatus es = (setCurrent && (hasDocument || setCurrentWithoutDocument))
                                     ? lock->lockAndSetCurrent(true)
                                     : lock->lock(true);
    if (es != Kova::eOk) {
        // The caller never holds a lock whose end threw.
        delete std::exchange(lock, nullptr);
    }
    return es;
}

} // namespace Oxau
