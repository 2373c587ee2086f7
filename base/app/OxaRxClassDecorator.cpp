#include "OxaRxClassDecorator.h"

#include "rx/KoRxSystem.h"

#include <algorithm>
#include <cwchar>

namespace {

// Decorators are static objects of the modules, alive from load to unload whatever host runs.
std::vector<OxaRxClassDecorator*>& allDecorators()
{
    static std::vector<OxaRxClassDecorator*>* list = new std::vector<OxaRxClassDecorator*>;
    return *list;
}

bool sameName(const wchar_t* a, const wchar_t* b)
{
    return a && b && std::wcscmp(a, b) == 0;
}

} // namespace

OxaRxClassDecorator::OxaRxClassDecorator(const wchar_t* className, const wchar_t* parentName, RxInitFn rxInit,
                                         DescFn desc, HINSTANCE* handleAddress, int first, int second)
    : m_className(className), m_parentName(parentName), m_rxInit(rxInit), m_desc(desc),
      m_handleAddress(handleAddress), m_first(first), m_second(second)
{
    allDecorators().push_back(this);
}

OxaRxClassDecorator::~OxaRxClassDecorator()
{
    auto& all = allDecorators();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

OxaRxClassDecorator* OxaRxClassDecorator::find(const wchar_t* className)
{
    for (OxaRxClassDecorator* d : allDecorators()) {
        if (sameName(d->className(), className))
            return d;
    }
    return nullptr;
}

std::vector<OxaRxClassDecorator*> OxaRxClassDecorator::decoratorsOf(HINSTANCE module)
{
    std::vector<OxaRxClassDecorator*> pending;
    if (!module)
        return pending;
    for (OxaRxClassDecorator* d : allDecorators())
        if (d->moduleHandle() == module)
            pending.push_back(d);
    // A class goes once no pending class of the module is its parent; a cycle keeps the rest
    // in declaration order.
    std::vector<OxaRxClassDecorator*> ordered;
    while (!pending.empty()) {
        auto ready = std::find_if(pending.begin(), pending.end(), [&](OxaRxClassDecorator* d) {
            return std::none_of(pending.begin(), pending.end(), [&](OxaRxClassDecorator* p) {
                return p != d && sameName(p->className(), d->parentName());
            });
        });
        if (ready == pending.end())
            ready = pending.begin();
        ordered.push_back(*ready);
        pending.erase(ready);
    }
    return ordered;
}

void OxaRxClassDecorator::initClasses(HINSTANCE module)
{
    for (OxaRxClassDecorator* d : decoratorsOf(module))
        if (d->rxInitFn())
            d->rxInitFn()();
}

void OxaRxClassDecorator::removeClasses(HINSTANCE module)
{
    std::vector<OxaRxClassDecorator*> ordered = decoratorsOf(module);
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        const wchar_t* name = (*it)->className();
        if (!name)
            continue;
        // Look the class up by name: a cached descriptor may belong to an earlier host.
        if (KoRxClass* cls = KoRxClass::cast(korxClassDictionary()->at(name)))
            deleteKoRxClass(cls);
    }
}
