/*
 * Collects the entity classes registered at run time, lets the schedule services filter them, and
 * gathers the style classes that the remaining ones work with. Both maps are keyed by class name,
 * so they iterate in that order and not by display name. The constructor fills them once; a class
 * registered later shows up only after another createEntityMap.
 */
#include "ScheduleData/OxaCoreUiScheduleData.h"

#include "OxaBaseUtils.h"
#include "OxaScheduleDataServices.h"
#include "db/KoDbEntity.h"
#include "rx/KoRxClass.h"
#include "rx/KoRxSystem.h"

#include <memory>

OxaCoreUiScheduleData::OxaCoreUiScheduleData()
{
    createEntityMap();
}

OxaCoreUiScheduleData::~OxaCoreUiScheduleData() = default;

void OxaCoreUiScheduleData::createEntityMap()
{
    // Cleared before the early return, so without a class dictionary both maps end up empty.
    m_entities.clear();
    m_styles.clear();
    KoRxDictionary* classes = korxClassDictionary();
    if (!classes)
        return;
    KoArray<KoRxClass*> entities;
    std::unique_ptr<KoRxDictionaryIterator> it(classes->newIterator());
    for (; !it->done(); it->next()) {
        auto* cls = KoRxClass::cast(it->object());
        // A class can be registered under more than one key, hence the check for duplicates.
        if (cls && cls->isDerivedFrom(KoDbEntity::desc()) && !entities.contains(cls))
            entities.append(cls);
    }
    OxaScheduleDataServices* services = OxaScheduleDataServices::service();
    if (services)
        services->filterUnwantedQueryOnClasses(entities);

    KoArray<KoRxClass*> styles;
    // Without services or a factory the style map stays empty, while the entity classes are still
    // listed, unfiltered if there are no services.
    if (OxaCompSpecFactory* factory = services ? services->compSpecFactory() : nullptr) {
        factory->getWorksWithClassesThatAreStyles(styles);
        for (KoRxClass* cls : entities) {
            std::vector<const OxaCompSpec*> specs;
            if (!factory->getCompSpecs(cls, specs))
                continue;
            for (const OxaCompSpec* spec : specs)
                for (KoRxClass* with : spec->worksWith())
                    if (!with->isDerivedFrom(KoDbEntity::desc()) && !styles.contains(with))
                        styles.append(with);
        }
    }

    for (KoRxClass* cls : entities)
        m_entities[cls->name()] = Oxa::classTypeToDisplayName(cls).GetString();
    for (KoRxClass* cls : styles)
        m_styles[cls->name()] = Oxa::classTypeToDisplayName(cls).GetString();
}
