#include "rx/KoRxClass.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <vector>

#include "KoRxArea.h"

KORX_DEFINE(KoRxClass, KoRxObject)

KoRxClass::KoRxClass(const wchar_t* name, KoRxClass* parent, int proxyFlags, KoRxCreateFn create,
                     const wchar_t* dxfName, const wchar_t* appName, const void* owner)
    : m_name(name), m_parent(parent), m_proxyFlags(proxyFlags), m_create(create),
      m_dxfName(dxfName ? dxfName : L""), m_appName(appName ? appName : L""), m_owner(owner)
{
    if (parent)
        m_line = parent->m_line;
    m_depth = m_line.size();
    m_line.push_back(this);
}

KoRxClass::~KoRxClass() = default;

KoRxObject* KoRxClass::addX(const KoRxClass* protocolClass, KoRxObject* protocolObject)
{
    if (!protocolClass)
        return nullptr;
    if (!protocolObject)
        return delX(protocolClass);
    KoRxObject*& slot = m_x[protocolClass];
    KoRxObject* previous = slot;
    slot = protocolObject;
    return previous == protocolObject ? nullptr : previous;
}

KoRxObject* KoRxClass::delX(const KoRxClass* protocolClass)
{
    auto it = m_x.find(protocolClass);
    if (it == m_x.end())
        return nullptr;
    KoRxObject* obj = it->second;
    m_x.erase(it);
    return obj;
}

KoRxObject* KoRxClass::getX(const KoRxClass* protocolClass) const
{
    auto it = m_x.find(protocolClass);
    return it == m_x.end() ? nullptr : it->second;
}

KoRxObject* KoRxClass::queryX(const KoRxClass* protocolClass) const
{
    for (const KoRxClass* c = this; c; c = c->m_parent)
        if (KoRxObject* obj = c->getX(protocolClass))
            return obj;
    return nullptr;
}

static KoRxClass* findClass(KoRxDictionary* dict, const wchar_t* name)
{
    return name && *name ? dynamic_cast<KoRxClass*>(dict->at(name)) : nullptr;
}

KoRxClass* newKoRxClass(const wchar_t* name, const wchar_t* parentName, int proxyFlags, KoRxCreateFn create,
                        const wchar_t* dxfName, const wchar_t* appName)
{
    if (!name || !*name)
        return nullptr;
    kohost::KoRxArea& area = kohost::rxArea();
    KoRxDictionary* dict = area.classDictionary;
    if (KoRxClass* existing = findClass(dict, name)) {
        // The module that made it went and is loaded again: it creates the class's objects anew.
        if (auto orphan = std::find(area.orphanedClasses.begin(), area.orphanedClasses.end(), existing);
            orphan != area.orphanedClasses.end() && !existing->m_owner) {
            area.orphanedClasses.erase(orphan);
            existing->m_create = create;
        }
        return existing;
    }
    KoRxClass* parent = findClass(dict, parentName);
    if (!parent) // a definition of a module loaded after the host started is registered on demand
        parent = kohost::KoRxClassSpec::descOf(parentName);
    if (!parent)
        return nullptr;
    auto* cls = new KoRxClass(name, parent, proxyFlags, create, dxfName, appName, nullptr);
    dict->atPut(name, cls);
    return cls;
}

bool deleteKoRxClass(KoRxClass* cls)
{
    kohost::KoRxArea* area = kohost::findRxArea();
    if (!cls || !area)
        return false;
    KoRxDictionary* dict = area->classDictionary;
    std::vector<KoRxClass*> all;
    std::unique_ptr<KoRxDictionaryIterator> it(dict->newIterator());
    for (; !it->done(); it->next())
        if (auto* c = dynamic_cast<KoRxClass*>(it->object()))
            all.push_back(c);
    if (std::find(all.begin(), all.end(), cls) == all.end())
        return false;
    for (KoRxClass* c : all)
        if (c->m_parent == cls)
            return false;
    // The class may still key other classes' extensions; drop those links with it.
    for (KoRxClass* c : all)
        c->m_x.erase(cls);
    for (const auto& gone : area->retiredClasses)
        gone->m_x.erase(cls);
    dict->remove(static_cast<const KoRxObject*>(cls));
    // Objects of the class, and whatever tests against it, may outlive its module's classes: the
    // descriptor stays with the host, answering for itself only, creating and extended by nothing.
    // Its address is never another class's.
    cls->m_x.clear();
    cls->m_create = nullptr;
    cls->m_owner = nullptr;
    std::erase(area->orphanedClasses, cls);
    area->retiredClasses.emplace_back(cls);
    kohost::bumpClassGeneration(true);
    return true;
}

namespace kohost {

namespace {
// Every class definition linked into the process (a list of statics, not per-host state: a new
// host builds its descriptors from it). Constant-initialised, so safe during static construction.
KoRxClassSpec* g_specs = nullptr;
unsigned long g_generationCounter = 0;
} // namespace

unsigned long KoRxClassSpec::s_generation = 0;

void bumpClassGeneration(bool live) { KoRxClassSpec::s_generation = live ? ++g_generationCounter : 0; }

KoRxClassSpec::KoRxClassSpec(const wchar_t* name, DescFn parentDesc, KoRxCreateFn create,
                             const wchar_t* dxfName, const wchar_t* appName, int proxyFlags)
    : m_name(name), m_parentDesc(parentDesc), m_create(create), m_dxfName(dxfName), m_appName(appName),
      m_proxyFlags(proxyFlags), m_next(g_specs)
{
    g_specs = this;
}

KoRxClassSpec::~KoRxClassSpec()
{
    for (KoRxClassSpec** p = &g_specs; *p; p = &(*p)->m_next)
        if (*p == this) {
            *p = m_next;
            break;
        }
    // The code behind this definition is going (a module unloads): its descriptor stays, since
    // objects may still point at it, but can no longer create objects.
    if (KoHost::exists())
        if (KoRxArea* area = findRxArea())
            if (KoRxClass* cls = findClass(area->classDictionary, m_name); cls && cls->m_owner == this) {
                cls->m_owner = nullptr;
                cls->m_create = nullptr;
                area->orphanedClasses.push_back(cls);
            }
}

void KoRxClassSpec::registerAll()
{
    for (KoRxClassSpec* s = g_specs; s; s = s->m_next)
        (void)s->desc();
}

KoRxClass* KoRxClassSpec::descOf(const wchar_t* name)
{
    if (!name)
        return nullptr;
    for (KoRxClassSpec* s = g_specs; s; s = s->m_next)
        if (std::wcscmp(s->m_name, name) == 0)
            return s->desc();
    return nullptr;
}

KoRxClass* KoRxClassSpec::lookup()
{
    KoRxArea& area = rxArea();
    KoRxDictionary* dict = area.classDictionary;
    KoRxClass* cls = findClass(dict, m_name);
    if (cls) {
        if (cls->m_owner != this) {
            // A module loaded again after it went (or after a load that failed) defines its classes
            // anew; the descriptors, which objects may still point at, stay the same.
            auto orphan = std::find(area.orphanedClasses.begin(), area.orphanedClasses.end(), cls);
            if (cls->m_owner || orphan == area.orphanedClasses.end())
                korxAbort(L"Class mismatch");
            area.orphanedClasses.erase(orphan);
            cls->m_owner = this;
            cls->m_create = m_create;
        }
    } else {
        KoRxClass* parent = m_parentDesc ? m_parentDesc() : nullptr;
        cls = new KoRxClass(m_name, parent, m_proxyFlags, m_create, m_dxfName, m_appName, this);
        dict->atPut(m_name, cls);
    }
    m_cached = cls;
    m_cachedGeneration = s_generation;
    return cls;
}

} // namespace kohost
