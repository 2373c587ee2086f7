// The command line's two ends: where printed text goes and where answers come from.
// Every prompt, menu and task dialog of the host reads through an input source,
// so a person at the terminal, a script file and a test all answer the same way.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace kohost {

// ---- output ----

// Prints on the command line: the console (when echo is on) and the log.
void hostWrite(const std::wstring& text);
// Everything printed since the host started or the log was cleared.
const std::wstring& outputLog();
void clearOutputLog();
// morvik turns the console on; tests leave it off and read the log.
void setConsoleEcho(bool on);
bool consoleEcho();

// A numbered message printed through the base library, kept so that tests can
// assert on numbers and arguments rather than wording.
struct KoLoggedMessage {
    std::wstring module; // "OxaCore70", "OxaBase70", ...
    int number = 0;
    std::vector<std::wstring> args;
};
void logNumberedMessage(KoLoggedMessage m);
const std::vector<KoLoggedMessage>& numberedMessages();
void clearNumberedMessages();

// ---- input ----

class KoEdInputSource {
public:
    virtual ~KoEdInputSource() = default;
    // Next line of input, without its line end. False at the end of input.
    virtual bool readLine(std::wstring& line) = 0;
    // A person is typing: the prompt has already been shown by the console.
    virtual bool interactive() const { return false; }
};

// Lines given in advance (tests) or one by one.
class KoEdQueueInput : public KoEdInputSource {
public:
    KoEdQueueInput() = default;
    explicit KoEdQueueInput(std::vector<std::wstring> lines);
    void push(std::wstring line);
    bool readLine(std::wstring& line) override;
    size_t pending() const { return m_lines.size(); }

private:
    std::deque<std::wstring> m_lines;
};

// What the request waiting for a line takes, for a source that edits keys (the terminal):
// where the space bar ends a reply and what Tab completes. Scripts and queues ignore it.
struct KoEdRequestHint {
    bool commandPrompt = false;          // the Command: prompt
    bool blanks = false;                 // blanks belong to the reply (text that may hold them)
    std::vector<std::wstring> keywords;  // the request's keywords, as shown
    bool gripEdit = false;               // a grip edit: the space bar and Tab are its keys
};
const KoEdRequestHint& currentRequestHint();
// Sets the hint for the requests made while it lives; the one before comes back after.
class KoEdRequestHintScope {
public:
    explicit KoEdRequestHintScope(KoEdRequestHint hint);
    ~KoEdRequestHintScope();
    KoEdRequestHintScope(const KoEdRequestHintScope&) = delete;
    KoEdRequestHintScope& operator=(const KoEdRequestHintScope&) = delete;

private:
    KoEdRequestHint m_before;
};

// The input source of the current document, or the host's default source.
// Never null: with no source configured, an empty queue (end of input).
KoEdInputSource& currentInput();
// Replaces the host's default source (used where no document has its own).
void setDefaultInput(std::unique_ptr<KoEdInputSource> src);
KoEdInputSource& defaultInput();

// Reads one answer: prints the prompt (echoed into the log) and, when the
// source is not a person, the answer too, so that logs read like a session.
// False at the end of input.
bool readAnswer(const std::wstring& prompt, std::wstring& line);
// Whether the last answer asked for found the input at its end (not a cancel).
bool inputEnded();

} // namespace kohost
