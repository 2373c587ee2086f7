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
    bool closePending = false; // closed while its command runs
    // Per-document script symbols and external functions live with the script area.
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
