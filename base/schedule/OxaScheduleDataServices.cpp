#include "OxaScheduleDataServices.h"

#include "OxaBaseServices.h"
#include "OxaDbDictRecord.h"
#include "rx/KoRxClass.h"

void OxaCompSpec::addWorksWith(KoRxClass* cls)
{
    if (cls && !m_worksWith.contains(cls))
        m_worksWith.append(cls);
}

OxaCompSpecFactory::OxaCompSpecFactory() = default;
OxaCompSpecFactory::~OxaCompSpecFactory() = default;

Kova::ErrorStatus OxaCompSpecFactory::registerSpec(OxaCompSpec* spec)
{
    if (!spec || !spec->ownerClass()) {
        delete spec;
        return Kova::eNullObjectPointer;
    }
    m_specs[spec->ownerClass()].emplace_back(spec);
    return Kova::eOk;
}

Kova::ErrorStatus OxaCompSpecFactory::unregisterSpecs(KoRxClass* cls)
{
    return m_specs.erase(cls) ? Kova::eOk : Kova::eKeyNotFound;
}

bool OxaCompSpecFactory::getCompSpecs(const KoRxClass* cls, std::vector<const OxaCompSpec*>& specs) const
{
    auto it = m_specs.find(cls);
    if (it == m_specs.end() || it->second.empty())
        return false;
    for (const auto& s : it->second)
        specs.push_back(s.get());
    return true;
}

void OxaCompSpecFactory::getWorksWithClassesThatAreStyles(KoArray<KoRxClass*>& classes) const
{
    for (const auto& [owner, specs] : m_specs)
        for (const auto& spec : specs)
            for (KoRxClass* c : spec->worksWith())
                if (c->isDerivedFrom(OxaDbDictRecord::desc()) && !classes.contains(c))
                    classes.append(c);
}

OxaScheduleDataServices* OxaScheduleDataServices::service()
{
    OxaBaseServices* base = OxaBaseServices::service();
    return base ? base->scheduleDataServices() : nullptr;
}

OxaScheduleDataServices::OxaScheduleDataServices() : m_factory(std::make_unique<OxaCompSpecFactory>()) {}
OxaScheduleDataServices::~OxaScheduleDataServices() = default;

void OxaScheduleDataServices::addUnwantedQueryOnClass(KoRxClass* cls)
{
    if (cls && !m_unwanted.contains(cls))
        m_unwanted.append(cls);
}

void OxaScheduleDataServices::removeUnwantedQueryOnClass(KoRxClass* cls)
{
    int at = -1;
    if (m_unwanted.find(cls, at))
        m_unwanted.removeAt(at);
}

void OxaScheduleDataServices::filterUnwantedQueryOnClasses(KoArray<KoRxClass*>& classes) const
{
    KoArray<KoRxClass*> kept;
    for (KoRxClass* c : classes) {
        bool unwanted = false;
        for (KoRxClass* u : m_unwanted)
            unwanted = unwanted || (c && c->isDerivedFrom(u));
        if (!unwanted)
            kept.append(c);
    }
    classes = kept;
}
