// The popup of a drawing's display configurations: it lists them, checks the one the chosen
// viewports use and applies the user's choice, to the viewports or, on the model tab, as the
// drawing's default configuration.
#pragma once

#include "App/OxaCoreExport.h"
#include "db/KoDbObjectId.h"
#include "ge/KoArray.h"
#include "osx/CMenu.h"

class OXACORE_EXPORT OxaRmConfigsCMenu : public OxaRmCMenu {
public:
    OxaRmConfigsCMenu();
    ~OxaRmConfigsCMenu() override;

    // Asks for the viewports (in paper space) and fills the menu; true when a configuration
    // item was added.
    bool insertCurrentDwgConfigs();
    // position counts from 1; true when a configuration was applied.
    bool updateCurrentVPortConfig(int position);
    bool checkForConfigCurrentVPortUsage(KoDbObjectId configId) const;
    bool vportConfigsVary() const;
    void regenViewport(bool viewportsChanged);

    const KoDbObjectIdArray& viewports() const { return m_viewports; }

private:
    UINT nextCommandId();

    KoDbObjectIdArray m_viewports{0, 8};
    UINT m_lastId = 0;
};
