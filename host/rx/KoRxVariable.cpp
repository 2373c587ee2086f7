#include "rx/KoRxVariable.h"

#include <algorithm>
#include <memory>

#include "KoHost.h"
#include "rx/KoRxSystem.h"

KORX_DEFINE(KoRxVariableReactor, KoRxObject)
KORX_DEFINE(KoRxVariable, KoRxObject)
KORX_DEFINE(KoRxVariablesDictionary, KoRxObject)

KoRxVariableReactor::~KoRxVariableReactor() = default;
void KoRxVariableReactor::changing(const KoRxVariable*, const resbuf&) {}
void KoRxVariableReactor::changed(const KoRxVariable*, const resbuf&) {}

static resbuf* copyOne(const resbuf& value)
{
    resbuf one = value;
    one.rbnext = nullptr;
    return koutCopyRb(&one);
}

KoRxVariable::KoRxVariable(const wchar_t* name, const resbuf& value, unsigned flags)
    : m_name(name ? name : L""), m_flags(flags), m_value(copyOne(value))
{
}

KoRxVariable::~KoRxVariable() { koutRelRb(m_value); }

Kova::ErrorStatus KoRxVariable::setValue(const resbuf& value, void* ownerId, std::wstring* errorMessage)
{
    if (m_flags & kReadOnly) {
        if (errorMessage)
            *errorMessage = m_name + L" is read-only";
        return Kova::eIsWriteProtected;
    }
    if (value.restype != m_value->restype) {
        if (errorMessage)
            *errorMessage = m_name + L" takes values of type " + std::to_wstring(m_value->restype) + L", not " +
                            std::to_wstring(value.restype);
        return Kova::eInvalidInput;
    }
    kohost::forEachStillListed(m_reactors, [&](KoRxVariableReactor* r) { r->changing(this, value); });
    resbuf* fresh = copyOne(value);
    koutRelRb(m_value);
    m_value = fresh;
    m_lastOwner = ownerId;
    kohost::forEachStillListed(m_reactors, [&](KoRxVariableReactor* r) { r->changed(this, *m_value); });
    return Kova::eOk;
}

void KoRxVariable::addReactor(KoRxVariableReactor* reactor)
{
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void KoRxVariable::removeReactor(KoRxVariableReactor* reactor) { std::erase(m_reactors, reactor); }

KoRxVariablesDictionary::KoRxVariablesDictionary() : m_vars(new KoRxDictionary(true))
{
    resbuf zero{};
    zero.restype = KoRt::kShort;
    zero.resval.rint = 0;
    // Flags of the host's isolation state and of in-place editing; modules only set them.
    addVariable(L"OXAOBJECTISOLATEMODE", zero);
    addVariable(L"OXAEIPINPROGRESS", zero);
}

KoRxVariablesDictionary::~KoRxVariablesDictionary() { delete m_vars; }

KoRxVariablesDictionary* KoRxVariablesDictionary::get()
{
    static constexpr const wchar_t* kEntry = L"KoRxVariablesDictionary";
    KoRxDictionary* registry = korxSysRegistry();
    if (auto* d = KoRxVariablesDictionary::cast(registry->at(kEntry)))
        return d;
    auto* d = new KoRxVariablesDictionary();
    delete registry->atPut(kEntry, d);
    return d;
}

KoRxVariable* KoRxVariablesDictionary::getVariable(const wchar_t* name) const
{
    return KoRxVariable::cast(m_vars->at(name));
}

KoRxVariable* KoRxVariablesDictionary::addVariable(const wchar_t* name, const resbuf& value, unsigned flags)
{
    if (!name || !*name || m_vars->has(name))
        return nullptr;
    auto* var = new KoRxVariable(name, value, flags);
    m_vars->atPut(name, var);
    return var;
}

bool KoRxVariablesDictionary::deleteVariable(const wchar_t* name)
{
    KoRxObject* var = m_vars->remove(name);
    delete var;
    return var != nullptr;
}

std::vector<std::wstring> KoRxVariablesDictionary::names() const
{
    std::vector<std::wstring> out;
    std::unique_ptr<KoRxDictionaryIterator> it(m_vars->newIterator());
    for (; !it->done(); it->next())
        out.emplace_back(it->key());
    return out;
}
