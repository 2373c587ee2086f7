// Whether a name typed for a named object may be used: not empty, not reserved, not taken by
// another object. The object's own current name stays usable for it.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"
#include "OxaStrList.h"

class OXACORE_EXPORT OxaUniqueNameValidator {
public:
    OxaUniqueNameValidator() = default;
    virtual ~OxaUniqueNameValidator();

    // False for an empty name.
    bool addNameInUse(const OxaRmCString& name);
    void removeNameInUse(const OxaRmCString& name);
    void setCurrentNameInUse(const OxaRmCString& name);
    void initializeCurrentNameInUse() { m_currentName.Empty(); }
    bool exchangeNameInUse(const OxaRmCString& oldName, const OxaRmCString& newName);
    bool isUsed(const OxaRmCString& name) const;

    // The names the owner fills.
    OxaStrListUnsorted& namesInUse() { return m_namesInUse; }
    OxaStrListUnsorted& reservedNames() { return m_reservedNames; }
    const OxaRmCString& currentName() const { return m_currentName; }

    bool isValid(const OxaRmCString& name, bool alert) const;
    // The checks in order: empty, reserved, taken. With alert, a refusal is shown in an alert box.
    static bool isValid(const OxaRmCString& name, const OxaStrList* taken, const OxaStrList* refused, bool alert);

private:
    OxaStrListUnsorted m_namesInUse;
    OxaStrListUnsorted m_reservedNames;
    OxaRmCString m_currentName;
};
