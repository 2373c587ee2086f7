// The module's context menus: the object context menu, offered for every entity class, and
// an application's default context menu, shown when nothing is selected.
#pragma once

#include "App/OxaCoreExport.h"
#include "ed/KoEdUIContext.h"
#include "win/KoWinTypes.h"

class CMenu;
class OxaAppHul;

class OXACORE_EXPORT OxaEdUiContext : public KoEdUIContext {
public:
    OxaEdUiContext();
    ~OxaEdUiContext() override;

    // With the host, for the class of every entity; the host's answer.
    bool registerContext();
    bool unRegisterContext();

    // The class the command manager is asked for is the selection's common class; the host's
    // is not used.
    void* getMenuContext(const KoRxClass* pClass, const KoDbObjectIdArray& ids) override;
    void* getMenuContext(const KoRxClass* pClass, const KoDbObjectIdArray& ids,
                         const KoArray<KoArray<KoDbFullSubentPath>>& subentIds) override;
    void onCommand(unsigned int cmdIndex) override;

private:
    HMENU m_menu = nullptr;
};

class OXACORE_EXPORT OxaEdUiContextApp : public KoEdUIContext {
public:
    explicit OxaEdUiContextApp(OxaAppHul* app) : m_app(app) {}
    ~OxaEdUiContextApp() override;

    void* getMenuContext(const KoRxClass* pClass, const KoDbObjectIdArray& ids) override;
    // Hands the item to the application's command processing.
    void onCommand(unsigned int cmdIndex) override;

    OxaAppHul* app() const { return m_app; }
    // Frees a menu that the application handed out.
    static void releaseMenu(CMenu* menu);

private:
    OxaAppHul* m_app;
    HMENU m_menu = nullptr;
};
