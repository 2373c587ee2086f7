#include "ed/KoEdCommandLine.h"

#include "KoHost.h"
#include "KoText.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocState.h"
#include "ap/KoApDocument.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdGrips.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdInputParser.h"
#include "ed/KoEdIo.h"
#include "ed/KoEdScript.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoEditor.h"
#include "ed/KoutPrintf.h"
#include "ed/select/KoEdSelection.h"
#include "rx/KoRxSystem.h"
#include "../ap/KoApDrawing.h"

#include <cstdarg>
#include <cwctype>
#include <map>
#include <memory>
#include <utility>

namespace kohost {

namespace {

struct CommandLineArea : KoHostArea {
    bool scriptActive = false;
    bool quit = false;
    std::map<std::wstring, std::pair<std::wstring, std::wstring>> help;
    std::wstring lastCommand; // as typed, for Enter at an empty prompt
    std::wstring typedVariable; // a variable named at Command:, for the SETVAR it starts
    // Commands run without any document (a session with no drawing open).
    KoApDocState noDocument;
};

CommandLineArea& cl() { return KoHost::instance().area<CommandLineArea>(); }

KoApDocState& currentState()
{
    KoApDocument* doc = curDoc();
    return doc ? doc->state() : cl().noDocument;
}

std::wstring trimmed(const std::wstring& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::iswspace(s[b]))
        ++b;
    while (e > b && std::iswspace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

KoAp::DocLockMode lockFor(int flags)
{
    if (flags & Kova::kDocExclusiveLock)
        return KoAp::kXWrite;
    if (flags & Kova::kDocReadLock)
        return KoAp::kRead;
    return KoAp::kWrite;
}

enum class Outcome { kEnded, kCancelled, kFailed };

void fireStart(KoEdCommand* cmd)
{
    KoEdCommandEventArgs args(cmd->globalName());
    fireEditor([&](KoEditorReactor* r) { r->commandWillStart(cmd->globalName()); });
    KoEdCommandStack* stack = koedCommandStack();
    kohost::forEachStillListed(stack->reactors(), [&](KoEdCommandStackReactor* r) { r->commandWillStart(cmd, &args); });
    kohost::forEachStillListed(cmd->reactors(), [&](KoEdCommandReactor* r) { r->commandWillStart(cmd, &args); });
}

// The reverse order of the start, so that watchers nest.
void fireEnd(KoEdCommand* cmd, Outcome how)
{
    KoEdCommandEventArgs args(cmd->globalName());
    kohost::forEachStillListed(cmd->reactors(), [&](KoEdCommandReactor* r) {
        if (how == Outcome::kEnded)
            r->commandEnded(cmd, &args);
        else if (how == Outcome::kCancelled)
            r->commandCancelled(cmd, &args);
        else
            r->commandFailed(cmd, &args);
    });
    KoEdCommandStack* stack = koedCommandStack();
    kohost::forEachStillListed(stack->reactors(), [&](KoEdCommandStackReactor* r) { r->commandEnded(cmd, &args); });
    std::wstring name = cmd->globalName();
    fireEditor([&](KoEditorReactor* r) {
        if (how == Outcome::kEnded)
            r->commandEnded(name.c_str());
        else if (how == Outcome::kCancelled)
            r->commandCancelled(name.c_str());
        else
            r->commandFailed(name.c_str());
    });
}

// Text that a value of a koedCmd list stands for at a prompt.
bool tokenOf(const resbuf* rb, std::wstring& out)
{
    switch (rb->restype) {
    case KoRt::kStr:
        out = rb->resval.rstring ? rb->resval.rstring : L"";
        return true;
    case KoRt::kReal:
    case KoRt::kAngle:
    case KoRt::kOrient:
        out = formatWide(L"%.16g", rb->resval.rreal);
        return true;
    case KoRt::kShort:
        out = std::to_wstring(rb->resval.rint);
        return true;
    case KoRt::kLong:
        out = std::to_wstring(rb->resval.rlong);
        return true;
    case KoRt::kPoint:
        out = formatWide(L"%.16g,%.16g", rb->resval.rpoint[0], rb->resval.rpoint[1]);
        return true;
    case KoRt::kPoint3d:
        out = formatWide(L"%.16g,%.16g,%.16g", rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
        return true;
    case KoRt::kEName:
        return entityToken(rb->resval.rlname, out);
    default:
        return false;
    }
}

} // namespace

void markCommandCancelled()
{
    KoApDocState& st = currentState();
    if (!st.commands.empty())
        st.commands.back().cancelled = true;
}

void setScriptActive(bool on) { cl().scriptActive = on; }

int cmdActiveBits()
{
    KoApDocState& st = currentState();
    int bits = 0;
    for (size_t i = 0; i < st.commands.size(); ++i)
        bits |= (i > 0 && (st.commands[i].flags & Kova::kTransparent)) ? 2 : 1;
    if (cl().scriptActive)
        bits |= 4;
    if (st.lispDepth > 0)
        bits |= 32;
    return bits;
}

std::wstring cmdNames()
{
    std::wstring names;
    for (const KoApRunningCommand& c : currentState().commands) {
        if (!names.empty())
            names += L"'";
        names += c.globalName;
    }
    return names;
}

KoEdCommand* activeCommand()
{
    KoApDocState& st = currentState();
    for (auto it = st.commands.rbegin(); it != st.commands.rend(); ++it)
        if (it->command)
            return it->command;
    return nullptr;
}

int activeCommandFlags()
{
    KoEdCommand* c = activeCommand();
    return c ? c->commandFlags() : 0;
}

bool commandActive() { return !currentState().commands.empty(); }

Kova::ErrorStatus runCommand(KoEdCommand* cmd, bool nested)
{
    if (!cmd || !cmd->functionAddr())
        return Kova::eInvalidInput;
    KoApDocument* doc = curDoc();
    KoApDocState& st = currentState();
    bool transparent = cmd->commandFlags() & Kova::kTransparent;
    if (!st.commands.empty() && !nested && !transparent) {
        koutPrintf(L"\n** That command may not be invoked transparently **\n");
        return Kova::eCommandWasInProgress;
    }
    bool outermost = st.commands.empty();
    bool locked = false;
    // A document closed while its command starts, runs or ends goes once it is over.
    KoApDocBusy busy(doc);
    if (doc && outermost && !(cmd->commandFlags() & Kova::kSession)) {
        Kova::ErrorStatus es = kodocManager()->lockDocument(doc, lockFor(cmd->commandFlags()), cmd->globalName(),
                                                             cmd->localName(), true);
        if (es != Kova::eOk) {
            koutPrintf(L"\n*The drawing is locked: %s was not started.*\n", cmd->globalName());
            return Kova::eLockViolation;
        }
        locked = true;
    }
    st.commands.push_back(KoApRunningCommand{cmd->globalName(), cmd->commandFlags(), cmd, false});
    // The command may be removed while it runs; it is freed when this run is over.
    struct KeepAlive {
        KoEdCommand* cmd;
        explicit KeepAlive(KoEdCommand* c) : cmd(c) { koedCommandStack()->kohostCommandStarts(cmd); }
        ~KeepAlive() { koedCommandStack()->kohostCommandEnds(cmd); }
    } keepAlive(cmd);
    KoDbDatabase* db = doc ? doc->database() : nullptr;
    bool undoGroup = false;

    Outcome how = Outcome::kEnded;
    bool rethrow = false;
    std::exception_ptr pending;
    try {
        // A reactor that throws as the command starts fails the command, which is then ended as
        // any other: left on the document's list, it would run for good and hold its lock.
        fireStart(cmd);
        if (outermost && db && !(cmd->commandFlags() & Kova::kNoUndoMarker)) {
            beginUndoGroup(db, cmd->globalName());
            undoGroup = true;
        }
        cmd->functionAddr()();
    } catch (const KoHostAbort&) {
        // The host's abort travels on to whoever intercepts it.
        how = Outcome::kFailed;
        pending = std::current_exception();
        rethrow = true;
    } catch (const std::exception& e) {
        koutPrintf(L"\n%s failed: %hs\n", cmd->globalName(), e.what());
        how = Outcome::kFailed;
    } catch (...) {
        how = Outcome::kFailed;
        pending = std::current_exception();
        rethrow = true;
    }
    if (how == Outcome::kEnded && st.commands.back().cancelled)
        how = Outcome::kCancelled;
    st.commands.pop_back();
    if (how == Outcome::kCancelled && !st.commands.empty())
        st.commands.back().cancelled = true; // the outer command is cancelled with it
    // Every step of the end is taken whatever a reactor throws on the way; the first exception
    // passes on after them.
    if (undoGroup)
        kohost::keepFirstThrow(pending, [&] { endUndoGroup(db); });
    kohost::keepFirstThrow(pending, [&] { fireEnd(cmd, how); });
    if (locked)
        kohost::keepFirstThrow(pending, [&] { kodocManager()->unlockDocument(doc); });
    rethrow = pending != nullptr;
    if (outermost) {
        // What the command left unread goes with it, unless it is the next command of a koedCmd
        // list given outside any command.
        if (st.outerCmdCalls == 0)
            st.injected.clear();
    }
    busy.release();
    if (rethrow)
        std::rethrow_exception(pending);
    if (outermost && how != Outcome::kFailed)
        runQueuedCommands();
    return how == Outcome::kFailed ? Kova::eInvalidInput : how == Outcome::kCancelled ? Kova::eUserBreak : Kova::eOk;
}

namespace {

// What a script does at Command: is one step for UNDO, as a command is; the step ends however
// the script does, and only while its drawing is still open.
class ScriptUndoStep {
public:
    explicit ScriptUndoStep(const std::wstring& name)
    {
        KoApDocument* doc = curDoc();
        if (!doc || !doc->database() || commandActive())
            return;
        m_doc = doc;
        m_db = doc->database();
        beginUndoGroup(m_db, name.c_str());
    }
    ~ScriptUndoStep()
    {
        if (m_doc && kodocManager()->isOpen(m_doc) && m_doc->database() == m_db)
            endUndoGroup(m_db);
    }
    ScriptUndoStep(const ScriptUndoStep&) = delete;
    ScriptUndoStep& operator=(const ScriptUndoStep&) = delete;

private:
    KoApDocument* m_doc = nullptr;
    KoDbDatabase* m_db = nullptr;
};

// Events at Command: reach the same observers as inside a request; "~drawing WHICH" makes
// another open drawing current.
Kova::ErrorStatus runCommandPromptEvent(const KoEdEvent& event)
{
    if (event.name == L"drawing") {
        KoApDocument* doc = findOpenDocument(event.args);
        if (!doc) {
            hostWrite(L"\nNo open drawing \"" + event.args + L"\".\n");
            return Kova::eKeyNotFound;
        }
        return kodocManager()->activateDocument(doc);
    }
    if (gripEventAtCommandPrompt(event.name, event.args))
        return Kova::eOk;
    if (dispatchInputEvent(event) || event.name == L"move" || event.name == L"key")
        return Kova::eOk; // the cursor and the keys may move unheard
    hostWrite(L"\nNothing takes the event \"" + event.name + L"\" here.\n");
    return Kova::eInvalidInput;
}

} // namespace

Kova::ErrorStatus runCommandLine(const std::wstring& line)
{
    std::wstring text = trimmed(line);
    if (text.rfind(L"~move", 0) != 0)
        endGripHover();
    if (text.empty())
        return Kova::eOk;
    if (KoEdInputParser().classify(text).kind == KoEdInputParser::Kind::kCancel) {
        hostWrite(L"*Cancel*\n"); // nothing to cancel but the line and the pick-first set
        koedSSSetFirst(nullptr, nullptr);
        return Kova::eOk;
    }
    if (text[0] == L'(') {
        ScriptUndoStep step(text);
        return evaluateScriptLine(text) ? Kova::eOk : Kova::eInvalidInput;
    }
    KoEdEvent event;
    if (text[0] == L'~' && KoEdInputParser::parseEvent(text, event))
        return runCommandPromptEvent(event);
    bool global = false;
    size_t i = 0;
    while (i < text.size() && (text[i] == L'_' || text[i] == L'.' || text[i] == L'\'' || text[i] == L'+')) {
        if (text[i] == L'_')
            global = true;
        ++i;
    }
    std::wstring name = text.substr(i);
    KoEdCommandStack* stack = koedCommandStack();
    KoEdCommand* cmd = name.empty() ? nullptr
                       : global     ? stack->lookupGlobalCmd(name.c_str())
                                    : stack->lookupLocalCmd(name.c_str());
    if (!cmd && !global && !name.empty())
        cmd = stack->lookupGlobalCmd(name.c_str());
    if (!cmd && !name.empty() && hasScriptCommand(name)) {
        ScriptUndoStep step(toUpper(name));
        runScriptCommand(name);
        cl().lastCommand = text;
        return Kova::eOk;
    }
    // A variable's name typed as a command sets it.
    if (!cmd && !name.empty() && sysvars().find(name)) {
        if (KoEdCommand* setvar = stack->lookupGlobalCmd(L"SETVAR")) {
            cl().lastCommand = text;
            cl().typedVariable = name;
            // Also when the command's abort passes on: the next SETVAR would take the name as given.
            struct Typed {
                ~Typed() { cl().typedVariable.clear(); }
            } typed;
            return runCommand(setvar, false);
        }
    }
    // A point on a grip of the selection edits the grip; elsewhere it picks.
    if (!cmd && gripAtCommandPrompt(text))
        return Kova::eOk;
    if (!cmd && pickAtCommandPrompt(text))
        return Kova::eOk;
    if (!cmd) {
        koutPrintf(L"\nUnknown command \"%s\".\n", text.c_str());
        return Kova::eKeyNotFound;
    }
    cl().lastCommand = text;
    return runCommand(cmd, false);
}

void queueCommand(const std::wstring& text) { queueLines(currentState(), text); }

void runQueuedCommands()
{
    while (true) {
        KoApDocument* doc = curDoc();
        KoApDocState& st = currentState();
        if (st.queued.empty() || !st.commands.empty() || st.readingQueue)
            return;
        std::wstring line = st.queued.front();
        st.queued.pop_front();
        st.readingQueue = true;
        st.queueAnswers = st.queued.size();
        // Also when the command's abort passes on: left set, the document's later queued lines
        // would be read as answers and its queue would never run again.
        struct QueueRead {
            KoApDocument* doc;
            KoApDocState& st;
            ~QueueRead()
            {
                // The command may have closed its document (CLOSE) or made another current (NEW, OPEN).
                if (!doc || kodocManager()->isOpen(doc)) {
                    st.readingQueue = false;
                    st.queueAnswers = 0;
                }
            }
        } reading{doc, st};
        hostWrite(L"\nCommand: " + line + L"\n");
        runCommandLine(line);
    }
}

int runCommandLoop()
{
    int failures = 0;
    while (!cl().quit) {
        runQueuedCommands();
        if (cl().quit)
            break;
        std::wstring line;
        KoEdRequestHint hint;
        hint.commandPrompt = true;
        KoEdRequestHintScope hintScope(std::move(hint));
        if (!readAnswer(L"\nCommand: ", line)) {
            quitAtEndOfInput();
            break;
        }
        Kova::ErrorStatus es = runCommandLine(line);
        if (es != Kova::eOk && es != Kova::eKeyNotFound)
            ++failures;
    }
    return failures;
}

bool requestQuit(const std::function<bool()>& settle)
{
    if (koedEditor()->fireVetoable([](KoEditorReactor* r) { r->beginQuit(); }) || (settle && !settle())) {
        fireEditor([](KoEditorReactor* r) { r->quitAborted(); });
        return false;
    }
    fireEditor([](KoEditorReactor* r) { r->quitWillStart(); });
    cl().quit = true;
    return true;
}

void quitAtEndOfInput()
{
    if (cl().quit)
        return;
    // Nobody is left to answer: a veto cannot keep the session, and nothing can be saved.
    if (koedEditor()->fireVetoable([](KoEditorReactor* r) { r->beginQuit(); }))
        hostWrite(L"\nThe input ended: the session ends although ending it was refused.\n");
    std::unique_ptr<KoApDocumentIterator> it(kodocManager()->newKoApDocumentIterator());
    for (; !it->done(); it->step())
        if (it->document()->dbmod() != 0)
            hostWrite(L"\nThe input ended: changes to " + std::wstring(it->document()->docTitle()) +
                      L" were not saved.\n");
    fireEditor([](KoEditorReactor* r) { r->quitWillStart(); });
    cl().quit = true;
}

bool quitRequested() { return cl().quit; }

const std::wstring& lastCommandLine() { return cl().lastCommand; }

std::wstring takeTypedVariable() { return std::exchange(cl().typedVariable, std::wstring()); }

bool functionHelp(const std::wstring& name, std::wstring& file, std::wstring& topic)
{
    auto it = cl().help.find(toUpper(name));
    if (it == cl().help.end())
        return false;
    file = it->second.first;
    topic = it->second.second;
    return true;
}

} // namespace kohost

using namespace kohost;

int koedCmd(const resbuf* rb)
{
    std::vector<std::wstring> tokens;
    for (; rb && rb->restype != KoRt::kNone && rb->restype != 0; rb = rb->rbnext) {
        std::wstring t;
        if (!tokenOf(rb, t))
            return KoRes::kError;
        tokens.push_back(std::move(t));
    }
    if (tokens.empty())
        return KoRes::kError;
    KoApDocState& st = currentState();
    // Outside any command the list may hold several commands, each ending before the next.
    struct OuterCall {
        KoApDocument* doc = nullptr;
        KoApDocState* st = nullptr;
        ~OuterCall()
        {
            // A command of the list may have closed the document.
            if (st && (!doc || kodocManager()->isOpen(doc)))
                --st->outerCmdCalls;
        }
    } outerCall;
    if (st.commands.empty()) {
        outerCall.doc = curDoc();
        outerCall.st = &st;
        ++st.outerCmdCalls;
    }
    // Our values go in front of whatever an outer koedCmd left to be read.
    size_t outer = st.injected.size();
    st.injected.insert(st.injected.begin(), tokens.begin() + 1, tokens.end());
    int result = KoRes::kNorm;
    std::wstring line = tokens.front();
    while (true) {
        std::wstring text = trimmed(line);
        if (!text.empty()) {
            std::wstring name = text;
            while (!name.empty() && (name[0] == L'_' || name[0] == L'.' || name[0] == L'\'' || name[0] == L'+'))
                name.erase(0, 1);
            bool global = text[0] == L'_' || (text.size() > 1 && text[1] == L'_');
            KoEdCommandStack* stack = koedCommandStack();
            KoEdCommand* cmd = global ? stack->lookupGlobalCmd(name.c_str()) : stack->lookupLocalCmd(name.c_str());
            if (!cmd)
                cmd = stack->lookupGlobalCmd(name.c_str());
            if (!cmd) {
                koutPrintf(L"\nUnknown command \"%s\".\n", text.c_str());
                result = KoRes::kError;
                break;
            }
            Kova::ErrorStatus es = runCommand(cmd, true);
            if (es == Kova::eUserBreak) {
                result = KoRes::kCancel;
                break;
            }
            if (es != Kova::eOk) {
                result = KoRes::kError;
                break;
            }
        }
        KoApDocState& now = currentState();
        if (now.injected.size() <= outer)
            break;
        line = now.injected.front();
        now.injected.pop_front();
    }
    // Values the command did not read are dropped with it.
    KoApDocState& now = currentState();
    while (now.injected.size() > outer)
        now.injected.pop_front();
    return result;
}

int koedCommand(int rtype, ...)
{
    va_list ap;
    va_start(ap, rtype);
    resbuf* head = nullptr;
    resbuf** tail = &head;
    bool ok = true;
    for (int type = rtype; type != 0 && type != KoRt::kNone; type = va_arg(ap, int)) {
        resbuf* rb = koutNewRb(type);
        if (!rb) {
            ok = false;
            break;
        }
        *tail = rb;
        tail = &rb->rbnext;
        switch (koutValueKind(type)) {
        case KoRbKind::kString:
            rb->resval.rstring = koutNewString(va_arg(ap, const wchar_t*));
            break;
        case KoRbKind::kReal:
            rb->resval.rreal = va_arg(ap, double);
            break;
        case KoRbKind::kShort:
            rb->resval.rint = static_cast<short>(va_arg(ap, int));
            break;
        case KoRbKind::kLong:
            rb->resval.rlong = va_arg(ap, std::int32_t);
            break;
        case KoRbKind::kPoint: {
            const double* p = va_arg(ap, const double*);
            for (int k = 0; k < 3; ++k)
                rb->resval.rpoint[k] = p ? p[k] : 0.0;
            if (type == KoRt::kPoint)
                rb->resval.rpoint[2] = 0;
            break;
        }
        case KoRbKind::kName: {
            const std::int64_t* n = va_arg(ap, const std::int64_t*);
            rb->resval.rlname[0] = n ? n[0] : 0;
            rb->resval.rlname[1] = n ? n[1] : 0;
            break;
        }
        default:
            ok = false;
            break;
        }
        if (!ok)
            break;
    }
    va_end(ap);
    int rc = ok ? koedCmd(head) : KoRes::kError;
    koutRelRb(head);
    return rc;
}

int koedCommandCancelled()
{
    markCommandCancelled();
    return KoRes::kNorm;
}

int koedSetFunHelp(const wchar_t* pszFunctionName, const wchar_t* pszHelpfile, const wchar_t* pszTopic, int)
{
    if (!pszFunctionName || !*pszFunctionName)
        return KoRes::kError;
    cl().help[toUpper(pszFunctionName)] = {pszHelpfile ? pszHelpfile : L"", pszTopic ? pszTopic : L""};
    return KoRes::kNorm;
}

Kova::ErrorStatus koedGetCommandForDocument(const KoApDocument* pDoc, wchar_t*& pGlobalCmdName)
{
    pGlobalCmdName = nullptr;
    if (!pDoc)
        return Kova::eInvalidInput;
    std::wstring names;
    for (const KoApRunningCommand& c : pDoc->state().commands) {
        if (!names.empty())
            names += L"'";
        names += c.globalName;
    }
    pGlobalCmdName = koutNewString(names.c_str());
    return Kova::eOk;
}

int GetCommandRepeated(const KoApDocument*) { return 0; }

int koedSendMenuStringToExecute(KoApDocument* pDoc, const wchar_t* pszMenu, bool bActivate)
{
    if (!pszMenu)
        return 1;
    return kodocManager()->sendStringToExecute(pDoc ? pDoc : curDoc(), pszMenu, bActivate) == Kova::eOk ? 0 : 1;
}

int postCommandString(const wchar_t* text, int)
{
    if (!text)
        return KoRes::kError;
    if (equalsNoCase(text, L"CANCELCMD")) {
        markCommandCancelled();
        currentState().queued.clear();
        return KoRes::kNorm;
    }
    queueCommand(text);
    return KoRes::kNorm;
}

int koedTextScr()
{
    // The command line is the only screen of this host: it is always the one in front.
    return KoRes::kNorm;
}

int koedPostCommandPrompt()
{
    if (!commandActive())
        hostWrite(L"\nCommand: ");
    return KoRes::kNorm;
}

bool koedOpenPartialInProgress() { return false; }
