// Classes of the command framework that the application base and the services hub use,
// until their own headers are in the tree: the real header is used as soon as it exists.
#pragma once

#include "KoStatus.h"

class KoEdCommandStack;
class OxaAppHul;

#if __has_include("Cmd/OxaUiCmd.h")
#include "Cmd/OxaUiCmd.h"
#else
class OxaUiCmd {
public:
    virtual ~OxaUiCmd() = default;
    virtual bool onCmdMessage(unsigned int) { return false; }
    virtual void registerCommandLineFunctions(KoEdCommandStack*, const wchar_t*) {}
    void setOwner(OxaAppHul* owner) { m_owner = owner; }
    OxaAppHul* owner() const { return m_owner; }
    void registerDelayedCommands() {}
    void unregisterDelayedCommands() {}

private:
    OxaAppHul* m_owner = nullptr;
};
#endif

#if __has_include("Cmd/OxaUiCmdMgr.h")
#include "Cmd/OxaUiCmdMgr.h"
#else
class OxaUiCmdMgr {
public:
    void addCommandToSystem(OxaUiCmd*) {}
    void removeCommandFromSystem(OxaUiCmd*) {}
    void onCommand(unsigned int) {}
};
#endif
