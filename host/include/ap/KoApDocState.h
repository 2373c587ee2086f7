// The host's per-document command state, shared by the document manager and the editor.
#pragma once

#include "ap/KoApDocument.h"
#include "ed/KoEdIo.h"

#include <deque>
#include <string>
#include <vector>

class KoEdCommand;

namespace kohost {

struct KoApLock {
    KoAp::DocLockMode mode;
    std::wstring globalCmdName;
};

struct KoApRunningCommand {
    std::wstring globalName;
    int flags = 0;
    KoEdCommand* command = nullptr; // null for a script expression
    bool cancelled = false;
};

struct KoApDocState {
    std::vector<KoApLock> locks;
    std::vector<KoApRunningCommand> commands; // outermost first
    int promptDepth = 0;                      // input requests in progress
    int lispDepth = 0;
    // Lines sent to the document to run after the current command (commands and their
    // answers), and the values a nested command was given, read before anything else.
    std::deque<std::wstring> queued;
    std::deque<std::wstring> injected;
    bool readingQueue = false; // the outermost command came from the queue
    // Of the queue's lines, how many the command from the queue may read as answers: those sent
    // with it. Lines queued while it runs wait for the command line.
    std::size_t queueAnswers = 0;
    // koedCmd calls made outside any command: their values outlive each command they run.
    int outerCmdCalls = 0;
    // Closed while busy (a command of it runs, the host tells of it or its drawing tells an
    // event): it goes as the last busy scope ends.
    bool closePending = false;
    int busy = 0;         // scopes of KoApDocBusy open
    bool closing = false; // its close is under way
    // Per-document script symbols and external functions live with the script area.
};

// While the host tells of a document or runs its command, the document stays: a close asked for
// meanwhile waits, and is carried out when the outermost scope ends (by release(), or by the
// destructor, which passes on what the close throws unless it runs while an exception is on its
// way). The caller must not use the document after that.
class KoApDocBusy {
public:
    explicit KoApDocBusy(KoApDocument* doc);
    ~KoApDocBusy() noexcept(false);
    KoApDocBusy(const KoApDocBusy&) = delete;
    KoApDocBusy& operator=(const KoApDocBusy&) = delete;
    void release();
    // Leaves the scope open for a guard the caller makes with adopt().
    KoApDocument* handOver();
    static KoApDocBusy adopt(KoApDocument* doc);

private:
    struct Adopted {};
    KoApDocBusy(KoApDocument* doc, Adopted);
    KoApDocument* m_doc;
    int m_exceptions;
};

// Appends the lines of text (separated by "\n"; a last line without one counts too).
void queueLines(KoApDocState& state, const std::wstring& text);

// The document's input: injected values, then (when the running command came from the
// queue, or nothing runs) the queue, then the document's or the host's source.
class KoApDocInput : public KoEdInputSource {
public:
    explicit KoApDocInput(KoApDocState& state) : m_state(state) {}
    bool readLine(std::wstring& line) override;
    bool interactive() const override;
    void setSource(std::unique_ptr<KoEdInputSource> src) { m_own = std::move(src); }
    KoEdInputSource& base() const { return m_own ? *m_own : defaultInput(); }

private:
    bool queueOpen() const;
    KoApDocState& m_state;
    std::unique_ptr<KoEdInputSource> m_own;
};

} // namespace kohost
