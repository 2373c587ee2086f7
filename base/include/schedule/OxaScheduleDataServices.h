// The services schedules are built on: which object classes a schedule may ask about, and the
// component specs by which the product's modules say what their classes work with
// (a wall class works with its style class, for instance).
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "ge/KoArray.h"

#include <map>
#include <memory>
#include <vector>

class KoRxClass;

// What one class of objects consists of, for schedules: the classes it works with.
class OXABASE_EXPORT OxaCompSpec {
public:
    explicit OxaCompSpec(KoRxClass* owner) : m_owner(owner) {}
    KoRxClass* ownerClass() const { return m_owner; }
    const KoArray<KoRxClass*>& worksWith() const { return m_worksWith; }
    // A class once; null is ignored.
    void addWorksWith(KoRxClass* cls);

private:
    KoRxClass* m_owner;
    KoArray<KoRxClass*> m_worksWith;
};

class OXABASE_EXPORT OxaCompSpecFactory {
public:
    OxaCompSpecFactory();
    ~OxaCompSpecFactory();
    OxaCompSpecFactory(const OxaCompSpecFactory&) = delete;
    OxaCompSpecFactory& operator=(const OxaCompSpecFactory&) = delete;

    // Takes the component spec over; 15 for null or one without a class. A class may have
    // several.
    Kova::ErrorStatus registerSpec(OxaCompSpec* spec);
    // Drops the component specs of the class; 22 when it has none.
    Kova::ErrorStatus unregisterSpecs(KoRxClass* cls);
    // The component specs of the class itself (not of its parents), appended; false for none.
    bool getCompSpecs(const KoRxClass* cls, std::vector<const OxaCompSpec*>& specs) const;
    // Every works-with class of every component spec that is a style (a product style record),
    // each once, appended.
    void getWorksWithClassesThatAreStyles(KoArray<KoRxClass*>& classes) const;

private:
    std::map<const KoRxClass*, std::vector<std::unique_ptr<OxaCompSpec>>> m_specs;
};

class OXABASE_EXPORT OxaScheduleDataServices {
public:
    // The services while the base library's services run; null otherwise.
    static OxaScheduleDataServices* service();

    OxaScheduleDataServices();
    ~OxaScheduleDataServices();
    OxaScheduleDataServices(const OxaScheduleDataServices&) = delete;
    OxaScheduleDataServices& operator=(const OxaScheduleDataServices&) = delete;

    OxaCompSpecFactory* compSpecFactory() const { return m_factory.get(); }

    // Classes a schedule is not to ask about (a class and everything derived from it); a class
    // once, null ignored.
    void addUnwantedQueryOnClass(KoRxClass* cls);
    void removeUnwantedQueryOnClass(KoRxClass* cls);
    // Drops from the list every class that is, or derives from, an unwanted one, keeping the
    // order of the others.
    void filterUnwantedQueryOnClasses(KoArray<KoRxClass*>& classes) const;

private:
    std::unique_ptr<OxaCompSpecFactory> m_factory;
    KoArray<KoRxClass*> m_unwanted;
};
