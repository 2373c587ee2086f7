// Answers read from a script file (or from a pipe on stdin): one line, one answer.
// Due timers run before each line is read.
#pragma once

#include "ed/KoEdIo.h"

#include <cstdio>
#include <string>

namespace kohost {

class KoAppScriptInput : public KoEdInputSource {
public:
    // Reads from `stream`; takes ownership when `owned`.
    KoAppScriptInput(std::FILE* stream, bool owned);
    ~KoAppScriptInput() override;
    KoAppScriptInput(const KoAppScriptInput&) = delete;
    KoAppScriptInput& operator=(const KoAppScriptInput&) = delete;

    // Opens a script file; null with the system's reason in `error` when it cannot be read.
    static std::unique_ptr<KoAppScriptInput> open(const std::string& path, std::string& error);

    bool readLine(std::wstring& line) override;

private:
    std::FILE* m_stream;
    bool m_owned;
    bool m_first = true;
    bool m_waits = false; // a pipe or terminal: wait with the timers running
};

} // namespace kohost
