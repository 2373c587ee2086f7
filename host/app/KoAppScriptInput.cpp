#include "app/KoAppScriptInput.h"

#include "KoText.h"
#include "app/KoAppWait.h"
#include "win/KoWinTimer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace kohost {

KoAppScriptInput::KoAppScriptInput(std::FILE* stream, bool owned) : m_stream(stream), m_owned(owned)
{
    // A pipe may keep morvik waiting: read it unbuffered so that waiting is seen and
    // the timers run meanwhile. A file is read as fast as it goes.
    struct stat st {};
    m_waits = ::fstat(fileno(stream), &st) == 0 && !S_ISREG(st.st_mode);
    if (m_waits)
        std::setvbuf(stream, nullptr, _IONBF, 0);
}

KoAppScriptInput::~KoAppScriptInput()
{
    if (m_owned && m_stream)
        std::fclose(m_stream);
}

std::unique_ptr<KoAppScriptInput> KoAppScriptInput::open(const std::string& path, std::string& error)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = std::strerror(EISDIR);
        return nullptr;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<KoAppScriptInput>(f, true);
}

bool KoAppScriptInput::readLine(std::wstring& line)
{
    if (!m_stream)
        return false;
    if (m_waits) {
        while (waitForInput(fileno(m_stream)) == 0) // interrupted: wait on
            ;
    } else {
        runDueTimers();
    }
    char* raw = nullptr;
    size_t capacity = 0;
    ssize_t n = ::getline(&raw, &capacity, m_stream);
    std::string bytes = n > 0 ? std::string(raw, static_cast<size_t>(n)) : std::string();
    std::free(raw);
    if (n <= 0)
        return false;
    if (bytes.back() == '\n')
        bytes.pop_back();
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    // Editors on some systems start UTF-8 files with a byte-order mark.
    if (m_first && bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        bytes.erase(0, 3);
    m_first = false;
    line = fromUtf8(bytes);
    return true;
}

} // namespace kohost
