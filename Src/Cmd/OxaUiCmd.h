// The base of every command object: a command object registers its commands with the host
// under its application's group, answers for the object classes it works with (context
// menus, object editing, in-place editing, drafting tools) and offers small services to
// command code. The command manager routes object requests to it.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "OxaRmCString.h"
#include "db/KoDbObjectId.h"
#include "ed/KoEdCommandStack.h"
#include "ed/select/KoDbFullSubentPath.h"
#include "ge/KoArray.h"

#include <list>
#include <vector>

class OxaAppHul;
class KoApHostDialog;
class KoRxClass;
class KoDbObject;
class KoDbDatabase;
class CMenu;
class CWnd;
class OxaUiPsObject;
class OxaUiCmdMenuImages;
class OxaUiDraftingToolCmdParams;
class OxaUiDraftingToolMenuParams;

using OxaHostDialogList = std::vector<KoApHostDialog*>;
using OxaSubentPathArrays = KoArray<KoArray<KoDbFullSubentPath>>;

// A dialog list written as one expression: OxaHostDialogList() << &dlgA << &dlgB.
OXACORE_EXPORT OxaHostDialogList& operator<<(OxaHostDialogList& list, KoApHostDialog* dialog);
OXACORE_EXPORT OxaHostDialogList operator<<(OxaHostDialogList&& list, KoApHostDialog* dialog);

class OXACORE_EXPORT OxaUiCmd {
public:
    // A command that needs dialogs other modules implement; it reaches the host only while
    // all of them are available.
    class OXACORE_EXPORT OxaCommandInfo {
    public:
        OxaCommandInfo(const wchar_t* globalName, const wchar_t* localName, KoRxFunctionPtr function, int flags,
                       const OxaHostDialogList& dialogs);

        // The names are copies: callers may hand in buffers that do not outlive the call.
        const wchar_t* globalName() const { return m_globalName; }
        const wchar_t* localName() const { return m_localName; }
        KoRxFunctionPtr function() const { return m_function; }
        int flags() const { return m_flags; }
        const OxaHostDialogList& dialogs() const { return m_dialogs; }
        // True while the host has the command.
        bool isRegistered() const { return m_registered; }
        void setRegistered(bool on) { m_registered = on; }
        bool allDialogsAvailable() const;

        // Takes over a repeated addCommand of the same global name.
        void reset(const wchar_t* localName, KoRxFunctionPtr function, int flags, const OxaHostDialogList& dialogs);

    private:
        OxaRmCString m_globalName;
        OxaRmCString m_localName;
        KoRxFunctionPtr m_function;
        int m_flags;
        OxaHostDialogList m_dialogs;
        bool m_registered = false;
    };

    OxaUiCmd() = default;
    virtual ~OxaUiCmd();
    OxaUiCmd(const OxaUiCmd&) = delete;
    OxaUiCmd& operator=(const OxaUiCmd&) = delete;

    OxaAppHul* owner() const { return m_owner; }
    // Set by OxaAppHul::addCommandClass.
    void setOwner(OxaAppHul* app) { m_owner = app; }
    const std::list<OxaCommandInfo>& commandInfos() const { return m_commands; }

    // ---- what the command manager and the application ask ----
    // The menu belongs to the caller.
    virtual CMenu* objectMenu(const KoRxClass* cls, const KoDbObjectIdArray& ids);
    virtual CMenu* objectMenu(const KoRxClass* cls, const KoDbObjectIdArray& ids, const OxaSubentPathArrays& paths);
    virtual void processMenuForDisplay(CMenu* menu);
    // itemId is the identifier this object gave its context-menu item.
    virtual bool onCmdMessage(unsigned int itemId);
    // Adds the object's commands (addCommand once per command).
    virtual void registerCommandLineFunctions(KoEdCommandStack* stack, const wchar_t* group);
    virtual void addPropertyPages(OxaUiPsObject* sheet);
    virtual bool editObject(KoDbObject* obj, CWnd* parent, bool& flag);
    virtual bool editObjects(const KoRxClass* cls, const KoDbObjectIdArray& ids, CWnd* parent, bool& flag);
    virtual bool editObjectsModeless(const KoRxClass* cls, const KoDbObjectIdArray& ids, CWnd* parent, bool& flag);
    virtual bool endModelessObjectEdit(const KoRxClass* cls, const KoDbObjectIdArray& ids);
    virtual bool modelessEditCanceled(const KoRxClass* cls, const KoDbObjectIdArray& ids);
    virtual bool setByPicking(KoDbObject* obj, bool flag);
    virtual Kova::ErrorStatus setToSample(KoDbObject* obj, KoDbDatabase* db);
    // The classes the object serves; the base serves every drawing entity.
    virtual void worksWith(KoArray<KoRxClass*>& classes);
    // cmdId and menuId are the in-place editor's command and menu identifiers.
    virtual bool onInplaceEditingCommand(const KoRxClass* cls, const KoRxClass* cls2, int cmdId, KoDbObjectId id1,
                                         KoDbObjectId id2, KoDbObjectId id3);
    virtual bool addInplaceEditMenuItem(const KoRxClass* cls, const KoRxClass* cls2, int menuId, bool& flag);
    virtual bool onDraftingToolsCommand(OxaUiDraftingToolCmdParams& params);
    virtual bool addDraftingToolsMenuItem(OxaUiDraftingToolMenuParams& params, bool& flag);
    // type is the drafting tools' linework command type.
    virtual bool onDraftingToolsCommandPrompt(int type, const KoDbObjectIdArray& ids, bool& flag);
    virtual bool objectMenuImages(const KoRxClass* cls, const KoDbObjectIdArray& ids, OxaUiCmdMenuImages& images);
    virtual bool objectMenuImages(const KoRxClass* cls, const KoDbObjectIdArray& ids, const OxaSubentPathArrays& paths,
                                  OxaUiCmdMenuImages& images);
    virtual bool getDisplayPropsOtherPageRuntimeClassName(const KoRxClass* cls, OxaRmCString& name);

    // ---- registration ----
    void addCommand(const wchar_t* globalName, const wchar_t* localName, KoRxFunctionPtr function, int flags,
                    const OxaHostDialogList& dialogs = OxaHostDialogList());
    // The local name is that numbered string of the owner's resource module; nothing is
    // added when it is missing.
    void addCommand(const wchar_t* globalName, unsigned int localNameNumber, KoRxFunctionPtr function, int flags,
                    const OxaHostDialogList& dialogs = OxaHostDialogList());
    // Offers the waiting commands whose dialogs have all become available.
    void registerDelayedCommands();
    // Withdraws the commands that lost a dialog.
    void unregisterDelayedCommands();

    // ---- services for command code ----
    OxaRmCString getString(unsigned int number) const;
    // Null when the menu resource does not load; otherwise the caller's.
    CMenu* loadMenu(unsigned int number) const;
    bool insertAnnotationScalingMenu(CMenu* menu, unsigned int position, bool modelSpace, bool fourthItem);
    static bool isCmdIdFromAnnotationScalingMenu(unsigned int itemId);
    bool dispatchAnnoScaleCmdToKova(unsigned int itemId, bool flag);
    bool dispatchCmdToKova(unsigned int number, bool flag);
    void eraseConvertedEntities(const KoDbObjectIdArray& ids);
    bool removeMenuItem(CMenu* menu, unsigned int item, unsigned int flags);
    bool addImage(unsigned int itemId, int iconIndex, OxaUiCmdMenuImages& images);
    bool addClassImage(unsigned int itemId, const KoRxClass* cls, OxaUiCmdMenuImages& images);
    bool addClassImage(unsigned int itemId, const wchar_t* className, OxaUiCmdMenuImages& images);

private:
    // Steps from the registry filter on: false when the host has not got the command.
    bool offerToHost(const wchar_t* globalName, const wchar_t* localName, KoRxFunctionPtr function, int flags);
    const wchar_t* resourceModule() const;
    // True when the application's group holds a command of that global name.
    bool hostHas(const wchar_t* globalName) const;

    OxaAppHul* m_owner = nullptr;
    std::list<OxaCommandInfo> m_commands;
};
