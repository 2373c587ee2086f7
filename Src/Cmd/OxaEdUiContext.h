// The module's context menus: the object context menu, offered for every entity class, and
// an application's default context menu, shown when nothing is selected.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "ed/KoEdUIContext.h"
#include "win/KoWinTypes.h"

#include <cstdint>
#include <list>
#include <map>

class CMenu;
class OxaAppHul;
class OxaUiCmd;

class OXACORE_EXPORT OxaEdUiContext : public KoEdUIContext {
    // Made known to the host only by an explicit rxInit.
    OXACORE_RX_DECLARE(OxaEdUiContext);

    // The item an id of this context's own builder stands for.
    struct ItemRecord {
        unsigned int sourceId;
        OxaUiCmd* cmd;
    };

    OxaEdUiContext();
    // Forgets the last native menu (the host's by now) and the item records.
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

    // The context's own menu builder: the first listed command object's menu, its texted
    // items renumbered from 12000.
    void buildPopUpMenu(const KoRxClass* cls, CMenu& menu, const KoDbObjectIdArray& ids);
    void appendMenu(CMenu* destination, CMenu* source, OxaUiCmd* cmd);
    void resetCommandMapping();
    std::list<OxaUiCmd*>& commandObjects() { return m_cmds; }
    const std::map<std::uint16_t, ItemRecord>& commandMap() const { return m_commandMap; }
    std::uint16_t nextMenuId() const { return m_nextId; }

private:
    std::list<OxaUiCmd*> m_cmds;
    std::uint16_t m_nextId = 12000;
    std::map<std::uint16_t, ItemRecord> m_commandMap;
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
