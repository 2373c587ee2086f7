// The classes the schedule-data user interface offers: the drawing object classes a schedule
// may list, and the style classes those objects work with, each by runtime-class name with the
// name a person reads.
#pragma once

#include "App/OxaCoreExport.h"

#include <map>
#include <string>

class OXACORE_EXPORT OxaCoreUiScheduleData {
public:
    using ClassMap = std::map<std::wstring, std::wstring>;

    OxaCoreUiScheduleData();
    virtual ~OxaCoreUiScheduleData();

    // Builds both maps afresh from the classes the host knows now.
    void createEntityMap();

    const ClassMap& entityClasses() const { return m_entities; }
    const ClassMap& styleClasses() const { return m_styles; }

private:
    ClassMap m_entities;
    ClassMap m_styles;
};
