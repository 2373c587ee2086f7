// The command stack: groups of registered commands, in the system registry under
// "KOVA_REGISTERED_COMMANDS". A name is looked up in the groups from the top down.
#pragma once

#include "KoStatus.h"
#include "rx/KoRxClass.h"
#include "rx/KoRxObject.h"

#include <exception>
#include <list>
#include <memory>
#include <string>
#include <vector>

#define KOVA_REGISTERED_COMMANDS L"KOVA_REGISTERED_COMMANDS"

typedef void (*KoRxFunctionPtr)();

class KoEdUIContext;
class KoEdCommand;
class KoEdCommandStack;

namespace Kova {
enum CommandFlags : int {
    kModal = 0x00000000,
    kTransparent = 0x00000001,
    kUsePickSet = 0x00000002,
    kRedraw = 0x00000004,
    kNoPerspective = 0x00000008,
    kNoMultiple = 0x00000010,
    kNoTileMode = 0x00000020,
    kNoPaperSpace = 0x00000040,
    kNoOEM = 0x00000100,
    kUndefined = 0x00000200,
    kInProgress = 0x00000400,
    kDefun = 0x00000800,
    kNoNewStack = 0x00010000,
    kNoInternalLock = 0x00020000,
    kDocReadLock = 0x00080000,
    kDocExclusiveLock = 0x00100000,
    kSession = 0x00200000,
    kInterruptible = 0x00400000,
    kNoHistory = 0x00800000,
    kNoUndoMarker = 0x01000000,
    kNoBedit = 0x02000000,
};
} // namespace Kova

class KoEdCommandEventArgs {
public:
    explicit KoEdCommandEventArgs(const wchar_t* globalName) : m_name(globalName ? globalName : L"") {}
    const wchar_t* globalCommandName() const { return m_name.c_str(); }

private:
    std::wstring m_name;
};

// Watches one command.
class KoEdCommandReactor : public KoRxObject {
    KORX_DECLARE(KoEdCommandReactor);

    virtual void commandWillStart(KoEdCommand*, KoEdCommandEventArgs*) {}
    virtual void commandEnded(KoEdCommand*, KoEdCommandEventArgs*) {}
    virtual void commandCancelled(KoEdCommand*, KoEdCommandEventArgs*) {}
    virtual void commandFailed(KoEdCommand*, KoEdCommandEventArgs*) {}
    // The command is going away (removed or the host ends); the reactor is no longer attached.
    virtual void goodbye(KoEdCommand*, KoEdCommandEventArgs*) {}
};

// Watches every command of the stack.
class KoEdCommandStackReactor : public KoRxObject {
    KORX_DECLARE(KoEdCommandStackReactor);

    virtual void commandAdded(KoEdCommand*, KoEdCommandEventArgs*) {}
    virtual void commandRemoved(KoEdCommand*, KoEdCommandEventArgs*) {}
    virtual void commandWillStart(KoEdCommand*, KoEdCommandEventArgs*) {}
    virtual void commandEnded(KoEdCommand*, KoEdCommandEventArgs*) {}
};

class KoEdCommand : public KoRxObject {
    KORX_DECLARE(KoEdCommand);

    ~KoEdCommand() override;

    const wchar_t* globalName() const { return m_global.c_str(); }
    const wchar_t* localName() const { return m_local.c_str(); }
    const wchar_t* groupName() const { return m_group.c_str(); }
    int commandFlags() const { return m_flags; }
    KoRxFunctionPtr functionAddr() const { return m_fn; }
    KoEdUIContext* commandUIContext() const { return m_ui; }
    int functionCode() const { return m_fcode; }
    void* resourceHandle() const { return m_resource; }

    void addReactor(KoEdCommandReactor* r);
    void removeReactor(KoEdCommandReactor* r);
    const std::vector<KoEdCommandReactor*>& reactors() const { return m_reactors; }

private:
    friend class KoEdCommandStack;
    KoEdCommand() = default;
    std::wstring m_group, m_global, m_local;
    int m_flags = 0;
    KoRxFunctionPtr m_fn = nullptr;
    KoEdUIContext* m_ui = nullptr;
    int m_fcode = -1;
    void* m_resource = nullptr;
    std::vector<KoEdCommandReactor*> m_reactors;
    int m_running = 0; // runs in progress, nested or in several documents
    bool m_removed = false; // off the stack
};

// Walks the commands group by group from the top, each group in the order of adding.
class KoEdCommandIterator {
public:
    bool done() const;
    bool next();
    const KoEdCommand* command() const;
    const wchar_t* commandGroup() const;

private:
    friend class KoEdCommandStack;
    explicit KoEdCommandIterator(std::vector<const KoEdCommand*> cmds) : m_cmds(std::move(cmds)) {}
    std::vector<const KoEdCommand*> m_cmds;
    size_t m_pos = 0;
};

class KoEdCommandStack : public KoRxObject {
    KORX_DECLARE(KoEdCommandStack);

    KoEdCommandStack();
    ~KoEdCommandStack() override;

    // eOk, or a non-zero status: eInvalidInput for a missing name or function,
    // eDuplicateKey when the group already has the global or local name.
    Kova::ErrorStatus addCommand(const wchar_t* cmdGroupName, const wchar_t* cmdGlobalName,
                                 const wchar_t* cmdLocalName, int commandFlags, KoRxFunctionPtr functionAddr,
                                 KoEdUIContext* UIContext = nullptr, int fcode = -1, void* hResourceHandle = nullptr,
                                 KoEdCommand** cmdPtrRet = nullptr);
    // eOk, or eKeyNotFound when the group or the command is not there.
    Kova::ErrorStatus removeCmd(const wchar_t* cmdGroupName, const wchar_t* cmdGlobalName);
    Kova::ErrorStatus removeGroup(const wchar_t* groupName);
    Kova::ErrorStatus popGroupToTop(const wchar_t* cmdGroupName);

    // Names compare without regard to case; the topmost group that has the name wins.
    KoEdCommand* lookupGlobalCmd(const wchar_t* cmdName);
    KoEdCommand* lookupLocalCmd(const wchar_t* cmdName);
    // allGroups is accepted for compatibility: every group is always searched. skipUndefed
    // passes over commands flagged kUndefined.
    KoEdCommand* lookupCmd(const wchar_t* cmdName, bool globalFlag, bool allGroups = false,
                           bool skipUndefed = false);

    // The caller deletes the iterator.
    KoEdCommandIterator* iterator() const;
    KoEdCommandIterator* iterator(const wchar_t* groupName) const;
    std::vector<std::wstring> groupNames() const; // from the top

    void addReactor(KoEdCommandStackReactor* r);
    void removeReactor(KoEdCommandStackReactor* r);
    const std::vector<KoEdCommandStackReactor*>& reactors() const { return m_reactors; }

    // The host brackets every run of a command with these: a command removed while it runs (by
    // itself, a reactor or its module) stays alive until its last run is over.
    void kohostCommandStarts(KoEdCommand* cmd);
    void kohostCommandEnds(KoEdCommand* cmd);

private:
    struct Group {
        std::wstring name;
        std::vector<std::unique_ptr<KoEdCommand>> cmds;
    };
    Group* findGroup(const wchar_t* name);
    void retire(std::unique_ptr<KoEdCommand> cmd);
    void tellRemoved(std::unique_ptr<KoEdCommand> cmd, std::exception_ptr& first);
    std::list<Group> m_groups; // top first
    std::vector<KoEdCommandStackReactor*> m_reactors;
    std::vector<std::unique_ptr<KoEdCommand>> m_retiredRunning; // removed, not yet ended
};

// The command stack of the current host (created and registered on first use).
KoEdCommandStack* koedCommandStack();
