// Checks a layer standard's own definition for what its parser cannot honour: defaults that
// do not fit their component, and variable-width components whose end nothing marks. The
// faults are counted and written to an HTML report in the temporary folder.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"

#include <cstdint>
#include <vector>

class KoOxaUkLayerStandard;

class OXACORE_EXPORT OxaLayerStandardAudit {
public:
    explicit OxaLayerStandardAudit(const KoOxaUkLayerStandard* standard) : m_standard(standard) {}
    virtual ~OxaLayerStandardAudit() = default;

    // Runs both checks and, when there is a fault, writes the report.
    void audit();

    std::int32_t defaultValueFaults() const { return m_defaultValueFaults; }
    std::int32_t boundaryFaults() const { return m_boundaryFaults; }
    // Empty when no report was written.
    const OxaRmCString& logPath() const { return m_logPath; }
    bool writeLog() const { return m_writeLog; }

private:
    void checkDefaultValues(std::vector<OxaRmCString>& report);
    void checkBoundaries(std::vector<OxaRmCString>& report);
    void writeReport(const std::vector<OxaRmCString>& report);

    const KoOxaUkLayerStandard* m_standard;
    bool m_writeLog = true;
    OxaRmCString m_logPath;
    std::int32_t m_defaultValueFaults = 0;
    std::int32_t m_boundaryFaults = 0;
};
