/*
 * Keeps the registered commands in named groups, ordered from the top group down, and tells
 * reactors as commands come and go. A command enters through addCommand and leaves through
 * removeCmd, removeGroup or the destructor, which end in retire. Lookups and iterators walk the
 * groups in list order, so popGroupToTop changes which of two commands with the same name is
 * found. The stack owns its commands but holds reactors as bare pointers. A running command is
 * counted between kohostCommandStarts and kohostCommandEnds; if removed meanwhile, it waits in
 * m_retiredRunning until its last run ends.
 */
#include "ed/KoEdCommandStack.h"

#include "KoHost.h"
#include "KoText.h"
#include "rx/KoRxSystem.h"

#include <algorithm>
#include <exception>

KORX_DEFINE(KoEdCommand, KoRxObject)
KORX_DEFINE(KoEdCommandStackReactor, KoRxObject)
KORX_DEFINE(KoEdCommandReactor, KoRxObject)
KORX_DEFINE(KoEdCommandStack, KoRxObject)

namespace {

// Names are compared without regard to case. A null b matches nothing, so a null group or command
// name ends in "not found" rather than a crash.
bool same(const std::wstring& a, const wchar_t* b) { return b && kohost::equalsNoCase(a, b); }

template <class R>
void addUnique(std::vector<R*>& v, R* r)
{
    // Null is dropped and a reactor is listed once however often it is added, so a single
    // removeFrom is enough to take it off.
    if (r && std::find(v.begin(), v.end(), r) == v.end())
        v.push_back(r);
}

template <class R>
void removeFrom(std::vector<R*>& v, R* r)
{
    v.erase(std::remove(v.begin(), v.end(), r), v.end());
}

} // namespace

KoEdCommand::~KoEdCommand() = default;

void KoEdCommand::addReactor(KoEdCommandReactor* r) { addUnique(m_reactors, r); }
void KoEdCommand::removeReactor(KoEdCommandReactor* r) { removeFrom(m_reactors, r); }

bool KoEdCommandIterator::done() const { return m_pos >= m_cmds.size(); }

// Steps forward and says whether a command is there to read. With three commands and the position
// at the first, calls give true, true, false; further calls stay at the end and give false.
bool KoEdCommandIterator::next()
{
    if (m_pos < m_cmds.size())
        ++m_pos;
    return !done();
}

// Past the end this gives null while commandGroup gives an empty string, so only the command
// pointer needs a null test.
const KoEdCommand* KoEdCommandIterator::command() const { return done() ? nullptr : m_cmds[m_pos]; }
const wchar_t* KoEdCommandIterator::commandGroup() const { return done() ? L"" : m_cmds[m_pos]->groupName(); }

KoEdCommandStack::KoEdCommandStack() = default;

KoEdCommandStack::~KoEdCommandStack()
{
    // Watchers of single commands hear that their command goes away; the host is ending, so
    // what one of them throws goes no further.
    for (Group& g : m_groups)
        for (auto& c : g.cmds)
            try {
                retire(std::move(c));
            } catch (...) {
            }
}

// Takes ownership of a command that is already off the stack. Unless a run is still counted, the
// command is freed when this function returns or throws, so the caller's raw pointers to it end
// here.
void KoEdCommandStack::retire(std::unique_ptr<KoEdCommand> cmd)
{
    if (!cmd)
        return;
    // Set before any reactor is called: addCommand reads this flag to stop announcing a command
    // that was removed during its own announcement.
    cmd->m_removed = true;
    KoEdCommandEventArgs args(cmd->globalName());
    // Each is off the list as it hears goodbye; one another took off (and perhaps freed) meanwhile
    // is not told. Every one is told whatever another throws; the first exception is passed on
    // once the command is put away.
    std::exception_ptr first;
    kohost::forEachStillListed(cmd->m_reactors, [&](KoEdCommandReactor* r) {
        // Taken off before goodbye is called, so a reactor that unregisters or deletes itself in
        // the call leaves no stale entry behind.
        removeFrom(cmd->m_reactors, r);
        kohost::keepFirstThrow(first, [&] { r->goodbye(cmd.get(), &args); });
    });
    cmd->m_reactors.clear();
    // The owner moves to the waiting list, so code still running under this command keeps a valid
    // object. kohostCommandEnds frees it later.
    if (cmd->m_running > 0)
        m_retiredRunning.push_back(std::move(cmd));
    if (first)
        std::rethrow_exception(first);
}

void KoEdCommandStack::kohostCommandStarts(KoEdCommand* cmd)
{
    if (cmd)
        ++cmd->m_running;
}

// Must pair with one kohostCommandStarts. Runs can nest: with two starts the first end brings the
// count to 1 and returns, and the second brings it to 0 and looks for the command among the
// retired ones. After that cmd may be freed, so the caller must not use it again.
void KoEdCommandStack::kohostCommandEnds(KoEdCommand* cmd)
{
    if (!cmd || --cmd->m_running > 0)
        return;
    auto it = std::find_if(m_retiredRunning.begin(), m_retiredRunning.end(),
                           [&](const auto& c) { return c.get() == cmd; });
    if (it != m_retiredRunning.end())
        m_retiredRunning.erase(it);
}

KoEdCommandStack::Group* KoEdCommandStack::findGroup(const wchar_t* name)
{
    for (Group& g : m_groups)
        if (same(g.name, name))
            return &g;
    return nullptr;
}

// Checks the names, finds or makes the group, stores the command and then tells the stack
// reactors. The caller's pointer is cleared first, so a refused call leaves it null.
Kova::ErrorStatus KoEdCommandStack::addCommand(const wchar_t* cmdGroupName, const wchar_t* cmdGlobalName,
                                               const wchar_t* cmdLocalName, int commandFlags,
                                               KoRxFunctionPtr functionAddr, KoEdUIContext* UIContext, int fcode,
                                               void* hResourceHandle, KoEdCommand** cmdPtrRet)
{
    if (cmdPtrRet)
        *cmdPtrRet = nullptr;
    if (!cmdGroupName || !*cmdGroupName || !cmdGlobalName || !*cmdGlobalName || !functionAddr)
        return Kova::eInvalidInput;
    // Without a local name the command answers to its global name in both kinds of lookup.
    if (!cmdLocalName || !*cmdLocalName)
        cmdLocalName = cmdGlobalName;
    Group* g = findGroup(cmdGroupName);
    if (g) {
        // Either name clashing refuses the command, but only within this group: another group may
        // hold the same names, and the group nearer the top then wins the lookup.
        for (const auto& c : g->cmds)
            if (same(c->m_global, cmdGlobalName) || same(c->m_local, cmdLocalName))
                return Kova::eDuplicateKey;
    } else {
        // A new group goes on top.
        m_groups.push_front(Group{cmdGroupName, {}});
        // m_groups is a linked list, so this pointer holds while other groups are added or moved.
        g = &m_groups.front();
    }
    std::unique_ptr<KoEdCommand> cmd(new KoEdCommand());
    cmd->m_group = g->name;
    cmd->m_global = cmdGlobalName;
    cmd->m_local = cmdLocalName;
    cmd->m_flags = commandFlags;
    cmd->m_fn = functionAddr;
    cmd->m_ui = UIContext;
    cmd->m_fcode = fcode;
    cmd->m_resource = hResourceHandle;
    KoEdCommand* raw = cmd.get();
    g->cmds.push_back(std::move(cmd));
    if (cmdPtrRet)
        *cmdPtrRet = raw;
    // The command is already stored and the caller's pointer set, so a reactor that looks the
    // command up from commandAdded finds it.
    KoEdCommandEventArgs args(raw->globalName());
    // A reactor may remove the command (or its group) as it hears of it: it stays alive to the end
    // of the telling, and those after hear of it no more.
    struct KeepAlive {
        KoEdCommandStack* stack;
        KoEdCommand* cmd;
        ~KeepAlive() { stack->kohostCommandEnds(cmd); }
    };
    kohostCommandStarts(raw);
    // Ends the counted run on leaving the function, also when a reactor throws. If the command was
    // removed meanwhile, this is where it is freed.
    const KeepAlive keep{this, raw};
    kohost::forEachStillListed(m_reactors, [&](KoEdCommandStackReactor* r) {
        if (!raw->m_removed)
            r->commandAdded(raw, &args);
    });
    // Read while keep still holds the command alive. A command removed during the announcement is
    // not handed back, though the call still returns eOk.
    if (cmdPtrRet && raw->m_removed)
        *cmdPtrRet = nullptr;
    return Kova::eOk;
}

// The command is taken out and an emptied group dropped before any reactor hears of it, so a
// reactor that calls back into the stack sees the final state. A reactor's exception comes out
// only after the removal is complete.
Kova::ErrorStatus KoEdCommandStack::removeCmd(const wchar_t* cmdGroupName, const wchar_t* cmdGlobalName)
{
    Group* g = findGroup(cmdGroupName);
    if (!g)
        return Kova::eKeyNotFound;
    auto it = std::find_if(g->cmds.begin(), g->cmds.end(),
                           [&](const auto& c) { return same(c->m_global, cmdGlobalName); });
    if (it == g->cmds.end())
        return Kova::eKeyNotFound;
    std::unique_ptr<KoEdCommand> cmd = std::move(*it);
    g->cmds.erase(it);
    // Compared by address to drop just this group. g must not be used after this line.
    if (g->cmds.empty())
        m_groups.remove_if([&](const Group& x) { return &x == g; });
    std::exception_ptr first;
    tellRemoved(std::move(cmd), first);
    if (first)
        std::rethrow_exception(first);
    return Kova::eOk;
}

// A command off the stack is told removed and then put away, whatever a reactor throws on the way:
// one still running must not be freed under its run.
void KoEdCommandStack::tellRemoved(std::unique_ptr<KoEdCommand> cmd, std::exception_ptr& first)
{
    KoEdCommandEventArgs args(cmd->globalName());
    kohost::forEachStillListed(m_reactors, [&](KoEdCommandStackReactor* r) {
        kohost::keepFirstThrow(first, [&] { r->commandRemoved(cmd.get(), &args); });
    });
    // Comes after the stack reactors have been told, since they receive the command pointer and
    // retire may free it.
    kohost::keepFirstThrow(first, [&] { retire(std::move(cmd)); });
}

Kova::ErrorStatus KoEdCommandStack::removeGroup(const wchar_t* groupName)
{
    auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& g) { return same(g.name, groupName); });
    if (it == m_groups.end())
        return Kova::eKeyNotFound;
    // The whole group leaves the list before the first reactor is told, so calls back into the
    // stack cannot disturb the loop below. One throwing reactor does not keep the remaining
    // commands from being retired.
    Group g = std::move(*it);
    m_groups.erase(it);
    std::exception_ptr first;
    for (auto& c : g.cmds)
        tellRemoved(std::move(c), first);
    if (first)
        std::rethrow_exception(first);
    return Kova::eOk;
}

Kova::ErrorStatus KoEdCommandStack::popGroupToTop(const wchar_t* cmdGroupName)
{
    auto it = std::find_if(m_groups.begin(), m_groups.end(),
                           [&](const Group& g) { return same(g.name, cmdGroupName); });
    if (it == m_groups.end())
        return Kova::eKeyNotFound;
    // Relinks the list node without copying, so the group's commands stay where they are in memory
    // and pointers to them hold.
    m_groups.splice(m_groups.begin(), m_groups, it);
    return Kova::eOk;
}

// The first match wins, going from the top group down and in order of registration inside a group.
// The pointer still belongs to the stack.
KoEdCommand* KoEdCommandStack::lookupCmd(const wchar_t* cmdName, bool globalFlag, bool, bool skipUndefed)
{
    if (!cmdName)
        return nullptr;
    for (Group& g : m_groups)
        for (auto& c : g.cmds) {
            // An undefined command is passed over rather than ending the search, so one of the
            // same name in a lower group can be found.
            if (skipUndefed && (c->m_flags & Kova::kUndefined))
                continue;
            if (same(globalFlag ? c->m_global : c->m_local, cmdName))
                return c.get();
        }
    return nullptr;
}

KoEdCommand* KoEdCommandStack::lookupGlobalCmd(const wchar_t* cmdName) { return lookupCmd(cmdName, true); }
KoEdCommand* KoEdCommandStack::lookupLocalCmd(const wchar_t* cmdName) { return lookupCmd(cmdName, false); }

// The caller owns the returned iterator. It holds a list of command pointers made now: commands
// added later are not in it, and it does not keep removed ones alive.
KoEdCommandIterator* KoEdCommandStack::iterator() const
{
    std::vector<const KoEdCommand*> all;
    for (const Group& g : m_groups)
        for (const auto& c : g.cmds)
            all.push_back(c.get());
    return new KoEdCommandIterator(std::move(all));
}

KoEdCommandIterator* KoEdCommandStack::iterator(const wchar_t* groupName) const
{
    std::vector<const KoEdCommand*> cmds;
    for (const Group& g : m_groups)
        if (same(g.name, groupName))
            for (const auto& c : g.cmds)
                cmds.push_back(c.get());
    return new KoEdCommandIterator(std::move(cmds));
}

std::vector<std::wstring> KoEdCommandStack::groupNames() const
{
    std::vector<std::wstring> out;
    for (const Group& g : m_groups)
        out.push_back(g.name);
    return out;
}

void KoEdCommandStack::addReactor(KoEdCommandStackReactor* r) { addUnique(m_reactors, r); }
void KoEdCommandStack::removeReactor(KoEdCommandStackReactor* r) { removeFrom(m_reactors, r); }

// Gives the one stack kept in the system registry. The first call makes it and stores it there,
// and later calls find it under the same key.
KoEdCommandStack* koedCommandStack()
{
    KoRxDictionary* reg = korxSysRegistry();
    if (auto* s = KoEdCommandStack::cast(reg->at(KOVA_REGISTERED_COMMANDS)))
        return s;
    auto* s = new KoEdCommandStack();
    reg->atPut(KOVA_REGISTERED_COMMANDS, s);
    return s;
}
