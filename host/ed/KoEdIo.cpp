#include "ed/KoEdIo.h"

#include "KoHost.h"
#include "KoText.h"
#include "ap/KoApDocManager.h"

#include <cstdio>

namespace kohost {

namespace {

struct IoArea : KoHostArea {
    std::wstring log;
    std::vector<KoLoggedMessage> messages;
    bool echo = false;
    std::unique_ptr<KoEdInputSource> defaultSource = std::make_unique<KoEdQueueInput>();
    KoEdRequestHint hint;
    bool inputEnded = false; // the last read found no more input
};

IoArea& io() { return KoHost::instance().area<IoArea>(); }

} // namespace

void hostWrite(const std::wstring& text)
{
    IoArea& a = io();
    a.log += text;
    if (a.echo) {
        std::string u = toUtf8(text);
        std::fwrite(u.data(), 1, u.size(), stdout);
        std::fflush(stdout);
    }
}

const std::wstring& outputLog() { return io().log; }
bool inputEnded() { return io().inputEnded; }
void clearOutputLog() { io().log.clear(); }
void setConsoleEcho(bool on) { io().echo = on; }
bool consoleEcho() { return io().echo; }

void logNumberedMessage(KoLoggedMessage m) { io().messages.push_back(std::move(m)); }
const std::vector<KoLoggedMessage>& numberedMessages() { return io().messages; }
void clearNumberedMessages() { io().messages.clear(); }

KoEdQueueInput::KoEdQueueInput(std::vector<std::wstring> lines) : m_lines(lines.begin(), lines.end()) {}

void KoEdQueueInput::push(std::wstring line) { m_lines.push_back(std::move(line)); }

bool KoEdQueueInput::readLine(std::wstring& line)
{
    if (m_lines.empty())
        return false;
    line = std::move(m_lines.front());
    m_lines.pop_front();
    return true;
}

const KoEdRequestHint& currentRequestHint() { return io().hint; }

KoEdRequestHintScope::KoEdRequestHintScope(KoEdRequestHint hint) : m_before(std::move(io().hint))
{
    io().hint = std::move(hint);
}

KoEdRequestHintScope::~KoEdRequestHintScope()
{
    if (KoHost::exists())
        io().hint = std::move(m_before);
}

void setDefaultInput(std::unique_ptr<KoEdInputSource> src)
{
    io().defaultSource = src ? std::move(src) : std::make_unique<KoEdQueueInput>();
}

KoEdInputSource& defaultInput() { return *io().defaultSource; }

KoEdInputSource& currentInput()
{
    KoApDocument* doc = curDoc();
    return doc ? doc->inputSource() : defaultInput();
}

bool readAnswer(const std::wstring& prompt, std::wstring& line)
{
    KoEdInputSource& src = currentInput();
    if (src.interactive()) {
        io().log += prompt; // the terminal shows the prompt itself
    } else {
        hostWrite(prompt);
    }
    io().inputEnded = false;
    if (!src.readLine(line)) {
        io().inputEnded = true;
        return false;
    }
    if (src.interactive())
        io().log += line + L"\n";
    else
        hostWrite(line + L"\n");
    return true;
}

} // namespace kohost
