// Answers typed by a person at the terminal, with line editing and history.
#pragma once

#include "ed/KoEdIo.h"

#include <cstdio>
#include <string>

namespace kohost {

// The prompt the host is waiting on is shown by readline, so that editing a
// long answer redraws it. The host never prints an interactive prompt itself
// (it only logs it); this source finds it as the logged text that did not
// reach stdout, which it counts by routing stdout through itself.
class KoAppTerminalInput : public KoEdInputSource {
public:
    // The host's timers run while it waits for keys.
    KoAppTerminalInput();
    ~KoAppTerminalInput() override;
    KoAppTerminalInput(const KoAppTerminalInput&) = delete;
    KoAppTerminalInput& operator=(const KoAppTerminalInput&) = delete;

    bool readLine(std::wstring& line) override;
    bool interactive() const override { return true; }

    // Called by readline's line handler and the output counter.
    void lineDone(char* text);
    void counted(size_t bytes) { m_written += bytes; }

private:
    std::string pendingPrompt() const;

    std::FILE* m_realStdout = nullptr; // restored on destruction
    std::FILE* m_rlOut = nullptr;      // readline's own output, not counted
    size_t m_written = 0;              // bytes printed through stdout
    // Where the log stood, and how much had been printed, when the last answer was taken.
    bool m_marked = false;
    size_t m_logMark = 0;
    size_t m_writtenMark = 0;
    // State of one readLine.
    bool m_done = false;
    bool m_eof = false;
    std::string m_text;
    std::string m_ahead; // typed after an Esc: the start of the next reply
};

} // namespace kohost
