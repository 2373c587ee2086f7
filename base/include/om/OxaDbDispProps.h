// Display properties: the database object that holds an add-on object's display components
// with their names, in the order the object draws them. It owns the components.
#pragma once

#include "OxaDbObject.h"
#include "OxaDispComp.h"
#include "OxaRmCStringArray.h"
#include "ge/KoArray.h"

#include <string>
#include <vector>

class OXABASE_EXPORT OxaDbDispProps : public OxaDbObject {
    KORX_DECLARE(OxaDbDispProps);

    OxaDbDispProps() = default;
    ~OxaDbDispProps() override;

    // Appends a component under a name (names need not be unique); the object takes it over.
    // Status 15 for a null component, 3 when it belongs to another object already.
    Kova::ErrorStatus addDisplayComponent(const wchar_t* name, OxaDispComp* component);
    // The components the object draws and their names, in parallel.
    void getApplicableDisplayComponents(OxaRmCStringArray& names, KoArray<OxaDispComp*>& components) const;
    OxaDispComp* componentAt(int index) const;
    int componentCount() const { return static_cast<int>(m_comps.size()); }

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

private:
    void clear();

    std::vector<std::wstring> m_names;
    std::vector<OxaDispComp*> m_comps;
};
