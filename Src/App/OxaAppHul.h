// The application base of the product family's core-kind modules: keeps the application's
// command objects, registers their commands with the host under the application's group
// (filtered by the registry's "Commands" list), attaches their help topics, and gives
// subclasses hooks for command objects, style kinds and an application context menu.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaAppNol.h"
#include "ge/KoArray.h"
#include "win/CStdStr.h"

#include <map>

class CMenu;
class OxaEdUiContextApp;
class OxaUiCmd;

class OXACORE_EXPORT OxaAppHul : public OxaAppNol {
    OXACORE_RX_DECLARE(OxaAppHul);

    OxaAppHul(const wchar_t* appName, HINSTANCE module, AFX_EXTENSION_MODULE& extension,
              const wchar_t* secondName);
    OxaAppHul(const wchar_t* appName, HINSTANCE module, AFX_EXTENSION_MODULE& extension,
              const OxaRmCString& secondName);
    // Deletes no command object: removeCommandObjects, at exit, does.
    ~OxaAppHul() override;

    void getRegistryInfo(OxaRmCString& regName, int& loadReasons) override;
    const wchar_t* regProdRootKey(bool machine) override;
    Kova::ErrorStatus impInitAppHook() override;
    Kova::ErrorStatus impExitAppHook() override;
    Kova::ErrorStatus impInitAppPostHook() override;
    Kova::ErrorStatus impInitDwgHook() override;

    // ---- hooks of the core-kind applications ----
    virtual void cmdIdPrefix(OxaRmCString& prefix);
    virtual CMenu* getAppMenu() { return nullptr; }
    virtual void preAppMenu() {}
    virtual bool isInvalidInPlaceEditCommand(const wchar_t* /*cmdName*/, bool /*flag*/, bool& /*result*/)
    {
        return false;
    }
    virtual void registerCommandObjects() {}
    virtual void registerStyles() {}
    virtual void unregisterStyles() {}
    virtual void registerCmdToStyle() {}
    virtual void unRegisterCmdToStyle() {}
    virtual void helpFileNames(OxaRmCString& first, OxaRmCString& second);

    KoArray<OxaUiCmd*>& commandObjects() { return m_cmdObjects; }
    // Appends the object (the application owns it from now) and makes this its owner.
    void addCommandClass(OxaUiCmd* cmd);
    // Newest first: out of the command manager, then deleted.
    void removeCommandObjects();
    // The first command object that handles the menu item; false when none does.
    bool processCmd(unsigned int itemId);

    // eInvalidInput when the host has no command stack or the services hub no command manager.
    Kova::ErrorStatus registerCommands();
    // Removes the application's whole command group: the host's status.
    Kova::ErrorStatus unRegisterCommands();
    Kova::ErrorStatus registerDelayedCommands();
    Kova::ErrorStatus unRegisterDelayedCommands();
    // Adds the value names of the application key's subkey "Commands" to the wanted commands.
    void grabCommandInfoFromRegistry();
    // True when no command list is configured, else only for a listed name (case counts).
    bool isDesiredCommand(const wchar_t* globalName) const;
    // A new first name re-registers the commands so that they pick it up.
    void setHelpFileNames(const wchar_t* first, const wchar_t* second);
    void registerHelpForCommands();
    void registerAppMenu();
    void unRegisterAppMenu();
    OxaEdUiContextApp* appMenuContext() const { return m_appMenu; }
    bool setToAppsContextSensitiveHelpFile() { return false; }

private:
    void init();
    // The operation on every command object, in order; eInvalidInput as registerCommands.
    Kova::ErrorStatus forEachCommandObject(void (OxaUiCmd::*operation)());
    // The full path of a help file, or the name unchanged when the host does not find it.
    OxaRmCString resolveHelpFile(const OxaRmCString& name) const;

    KoArray<OxaUiCmd*> m_cmdObjects{0, 8};
    OxaRmCString m_helpFile;
    OxaRmCString m_helpFile2;
    OxaRmCString m_helpFileGiven;
    OxaRmCString m_helpFile2Given;
    OxaEdUiContextApp* m_appMenu = nullptr;
    std::map<CStdStr, int> m_wantedCmds;
};
