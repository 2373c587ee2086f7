#include "app/KoAppTerminalInput.h"

#include "KoText.h"
#include "app/KoAppWait.h"

#include "ed/KoEdCommandLine.h"
#include "ed/KoEdCommandStack.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <readline/history.h>
#include <readline/readline.h>
#include <unistd.h>

namespace kohost {

namespace {

// readline's callback interface is process-wide; so is the terminal.
KoAppTerminalInput* g_active = nullptr;
volatile std::sig_atomic_t g_interrupted = 0;

void onInterrupt(int) { g_interrupted = 1; }

constexpr unsigned char kEsc = 0x1b;
// A key's escape sequence arrives in one write; a lone Esc is followed by nothing this soon.
constexpr int kSequenceGapMs = 30;

// Whether a blank belongs to the reply being typed rather than ending it.
bool blanksBelong()
{
    if (currentRequestHint().blanks)
        return true;
    std::string_view line(rl_line_buffer, static_cast<size_t>(rl_end));
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return false;
    if (line[start] == '~')
        return true; // an event's arguments follow its name
    if (line[start] != '(')
        return false;
    // An expression takes blanks until its parentheses close.
    int depth = 0;
    bool quoted = false;
    for (size_t i = start; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        }
    }
    return quoted || depth > 0;
}

// Enter: an empty Command: line repeats the last command.
int acceptLine(int count, int key)
{
    if (currentRequestHint().commandPrompt && rl_end == 0) {
        std::string last = toUtf8(lastCommandLine());
        if (!last.empty())
            rl_insert_text(last.c_str());
    }
    return rl_newline(count, key);
}

// The space bar ends a reply, as Enter does, except in text that may hold blanks.
// In a grip edit the space bar and Tab on an empty line are keys of the edit.
bool gripKey(const char* event)
{
    if (!currentRequestHint().gripEdit || rl_end != 0)
        return false;
    rl_insert_text(event);
    rl_newline(1, '\n');
    return true;
}

int tabKey(int count, int key)
{
    return gripKey("~key TAB") ? 0 : rl_complete(count, key);
}

int spaceKey(int count, int key)
{
    if (gripKey("~key SPACE"))
        return 0;
    if (blanksBelong())
        return rl_insert(count, key);
    return acceptLine(1, '\n');
}

std::vector<std::string> g_matches;
size_t g_nextMatch = 0;

char* nextMatch(const char*, int state)
{
    if (state == 0)
        g_nextMatch = 0;
    return g_nextMatch < g_matches.size() ? strdup(g_matches[g_nextMatch++].c_str()) : nullptr;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (prefix.size() > s.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Tab: command names at the Command: prompt, the request's keywords elsewhere; never file names.
char** complete(const char* text, int start, int)
{
    rl_attempted_completion_over = 1;
    const KoEdRequestHint& hint = currentRequestHint();
    std::string typed = text;
    std::string lead;
    std::vector<std::wstring> names;
    if (hint.commandPrompt) {
        if (start != 0)
            return nullptr;
        // "_" asks for the global name; "." and "'" are kept as typed.
        size_t n = typed.find_first_not_of("_.'+");
        lead = typed.substr(0, n == std::string::npos ? typed.size() : n);
        typed.erase(0, lead.size());
        std::unique_ptr<KoEdCommandIterator> it(koedCommandStack()->iterator());
        for (; it && !it->done(); it->next()) {
            names.push_back(it->command()->globalName());
            names.push_back(it->command()->localName());
        }
    } else {
        names = hint.keywords;
    }
    g_matches.clear();
    for (const std::wstring& w : names) {
        std::string name = toUtf8(w);
        if (!name.empty() && startsWithNoCase(name, typed))
            g_matches.push_back(lead + name);
    }
    std::sort(g_matches.begin(), g_matches.end());
    g_matches.erase(std::unique(g_matches.begin(), g_matches.end(),
                                [](const std::string& a, const std::string& b) {
                                    return a.size() == b.size() && startsWithNoCase(a, b);
                                }),
                    g_matches.end());
    if (g_matches.empty())
        return nullptr;
    return rl_completion_matches(text, nextMatch);
}

// Whether another byte arrives on fd within ms; it is read into next.
bool byteWithin(int fd, int ms, unsigned char& next)
{
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0)
        return false;
    return ::read(fd, &next, 1) == 1;
}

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
    rl_attempted_completion_function = complete;
    rl_completer_word_break_characters = const_cast<char*>(" \t");
    rl_variable_bind("completion-ignore-case", "on");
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

    const bool commandPrompt = currentRequestHint().commandPrompt;
    const int fd = fileno(rl_instream);
    bool interrupted = false, escaped = false;
    for (;;) {
        m_done = m_eof = false;
        m_text.clear();
        g_active = this;
        g_interrupted = 0;
        rl_callback_handler_install(prompt.c_str(), onLine);
        // Bound each time: the first install reads the user's inputrc.
        rl_completion_append_character = '\0';
        rl_bind_key(' ', spaceKey);
        // Tab completes, and twice lists, unless it is a key of a grip edit.
        rl_bind_key('\t', currentRequestHint().gripEdit ? tabKey : rl_complete);
        rl_bind_key('\r', acceptLine);
        rl_bind_key('\n', acceptLine);
        escaped = false;
        while (!m_done) {
            int n = 1;
            if (m_ahead.empty()) {
                size_t before = m_written;
                n = waitForInput(fd);
                std::fflush(stdout);
                if (m_written != before) // a timer printed: put the prompt back
                    rl_forced_update_display();
            }
            if (g_interrupted) {
                interrupted = true;
                break;
            }
            if (n < 0) {
                m_eof = true;
                break;
            }
            if (n == 0)
                continue;
            unsigned char c;
            if (!m_ahead.empty()) {
                c = static_cast<unsigned char>(m_ahead.front());
                m_ahead.erase(0, 1);
            } else {
                ssize_t got = ::read(fd, &c, 1);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got <= 0) {
                    m_eof = true;
                    break;
                }
            }
            if (c == kEsc) {
                unsigned char next;
                if (byteWithin(fd, kSequenceGapMs, next)) {
                    if (next == '[' || next == 'O') { // a key's sequence: readline's
                        rl_stuff_char(c);
                        rl_stuff_char(next);
                        rl_callback_read_char();
                        continue;
                    }
                    m_ahead.insert(m_ahead.begin(), static_cast<char>(next)); // the next reply's
                }
                escaped = true;
                break;
            }
            rl_stuff_char(c);
            rl_callback_read_char();
        }
        if (escaped && commandPrompt && rl_end == 0) {
            // Nothing to cancel: a fresh prompt.
            rl_callback_handler_remove();
            std::fputs("\n", rl_outstream);
            std::fflush(rl_outstream);
            continue;
        }
        break;
    }
    if (interrupted) {
        // Show the cancel after what was typed, then drop the line.
        rl_point = rl_end;
        rl_redisplay();
        std::fputs("^C\n", rl_outstream);
        std::fflush(rl_outstream);
    } else if (escaped) {
        rl_point = rl_end;
        rl_redisplay();
        std::fputs("\n", rl_outstream);
        std::fflush(rl_outstream);
    }
    if (!m_done) {
        rl_free_line_state();
        rl_callback_sigcleanup();
        rl_callback_handler_remove();
    }
    g_active = nullptr;
    g_interrupted = 0;

    if (interrupted || escaped) {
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
