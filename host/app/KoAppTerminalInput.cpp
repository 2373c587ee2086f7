#include "app/KoAppTerminalInput.h"

#include "KoText.h"
#include "app/KoAppWait.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <readline/history.h>
#include <readline/readline.h>
#include <unistd.h>

namespace kohost {

namespace {

// readline's callback interface is process-wide; so is the terminal.
KoAppTerminalInput* g_active = nullptr;
volatile std::sig_atomic_t g_interrupted = 0;

void onInterrupt(int) { g_interrupted = 1; }

void onLine(char* text)
{
    if (g_active)
        g_active->lineDone(text);
    else
        std::free(text);
}

ssize_t countingWrite(void* cookie, const char* buf, size_t size)
{
    auto* self = static_cast<KoAppTerminalInput*>(cookie);
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(STDOUT_FILENO, buf + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return done ? static_cast<ssize_t>(done) : -1;
        }
        done += static_cast<size_t>(n);
    }
    self->counted(done);
    return static_cast<ssize_t>(done);
}

} // namespace

KoAppTerminalInput::KoAppTerminalInput()
{
    std::fflush(stdout);
    cookie_io_functions_t io{};
    io.write = countingWrite;
    if (std::FILE* counting = fopencookie(this, "w", io)) {
        std::setvbuf(counting, nullptr, _IOLBF, 0);
        m_realStdout = stdout;
        stdout = counting;
    }
    int fd = ::dup(STDOUT_FILENO);
    m_rlOut = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    rl_outstream = m_rlOut ? m_rlOut : m_realStdout;
    rl_instream = stdin;
    rl_catch_signals = 0; // Ctrl-C cancels the prompt, it does not end morvik
    rl_readline_name = "morvik";
    struct sigaction sa {};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, nullptr);
}

KoAppTerminalInput::~KoAppTerminalInput()
{
    std::signal(SIGINT, SIG_DFL);
    if (m_realStdout) {
        std::fflush(stdout);
        std::FILE* counting = stdout;
        stdout = m_realStdout;
        std::fclose(counting);
    }
    rl_outstream = nullptr;
    if (m_rlOut)
        std::fclose(m_rlOut);
}

std::string KoAppTerminalInput::pendingPrompt() const
{
    const std::wstring& log = outputLog();
    if (m_marked && log.size() >= m_logMark) {
        std::string unseen = toUtf8(std::wstring_view(log).substr(m_logMark));
        size_t printed = m_written - m_writtenMark;
        if (printed <= unseen.size())
            return unseen.substr(printed);
    }
    // The log was cleared meanwhile: the last line is the best guess.
    size_t nl = log.rfind(L'\n');
    return toUtf8(nl == std::wstring::npos ? std::wstring_view(log) : std::wstring_view(log).substr(nl + 1));
}

void KoAppTerminalInput::lineDone(char* text)
{
    m_done = true;
    m_eof = text == nullptr;
    if (text) {
        m_text = text;
        std::free(text);
    }
    rl_callback_handler_remove();
}

bool KoAppTerminalInput::readLine(std::wstring& line)
{
    std::fflush(stdout);
    std::string prompt = pendingPrompt();
    // Lines above the prompt's last are printed as they are; readline owns the last.
    size_t nl = prompt.rfind('\n');
    if (nl != std::string::npos) {
        std::fwrite(prompt.data(), 1, nl + 1, rl_outstream);
        std::fflush(rl_outstream);
        prompt.erase(0, nl + 1);
    }

    m_done = m_eof = false;
    m_text.clear();
    g_active = this;
    g_interrupted = 0;
    rl_callback_handler_install(prompt.c_str(), onLine);
    bool interrupted = false;
    while (!m_done) {
        size_t before = m_written;
        int n = waitForInput(fileno(rl_instream));
        std::fflush(stdout);
        if (m_written != before) // a timer printed: put the prompt back
            rl_forced_update_display();
        if (g_interrupted) {
            interrupted = true;
            break;
        }
        if (n < 0) {
            m_eof = true;
            break;
        }
        if (n > 0)
            rl_callback_read_char();
    }
    if (interrupted) {
        // Show the cancel after what was typed, then drop the line.
        rl_point = rl_end;
        rl_redisplay();
        std::fputs("^C\n", rl_outstream);
        std::fflush(rl_outstream);
    }
    if (!m_done) {
        rl_free_line_state();
        rl_callback_sigcleanup();
        rl_callback_handler_remove();
    }
    g_active = nullptr;
    g_interrupted = 0;

    if (interrupted) {
        m_text = "^C"; // the host's cancel
    } else if (m_eof) {
        std::fputs("\n", rl_outstream);
        std::fflush(rl_outstream);
        return false;
    } else if (!m_text.empty()) {
        add_history(m_text.c_str());
    }
    std::fflush(rl_outstream);
    line = fromUtf8(m_text);
    // readAnswer logs the answer and its line end next.
    m_marked = true;
    m_logMark = outputLog().size() + line.size() + 1;
    m_writtenMark = m_written;
    return true;
}

} // namespace kohost
