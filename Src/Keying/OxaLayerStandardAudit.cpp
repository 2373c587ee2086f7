/*
 * Tests the components of a layer standard and collects the findings as HTML lines. audit runs the
 * default value check and then the boundary check; both append to one report and reset their own
 * fault count. The lines are stored only when a fault was found and logging is on, and m_logPath
 * is set once the file is complete. Text taken from the standard passes through html before it
 * reaches a line.
 */
#include "Keying/OxaLayerStandardAudit.h"

#include "Keying/KoOxaUkLayerStandard.h"
#include "KoResbuf.h"
#include "KoText.h"
#include "Utils/OxaFileName.h"
#include "ed/KoutWcMatch.h"
#include "win/KoWinFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr unsigned int kComponentHeading = 11799;
constexpr unsigned int kWidthFault = 11801;
constexpr unsigned int kComponentFaults = 11802;
constexpr unsigned int kDefaultValueTotal = 11803;
constexpr unsigned int kWildcardFault = 11804;
constexpr unsigned int kBoundaryFaults = 11806;
constexpr unsigned int kBoundaryTotal = 11807;
constexpr unsigned int kBoundaryFault = 11808;
constexpr const wchar_t* kBreaks = L"<br><br>";
constexpr DWORD kTempPathLength = 1024;
// Report numbers tried before giving up on the temporary folder.
constexpr int kMaxReports = 100000;

// The names, defaults and wildcards come from files: in the report they are text, not markup.
OxaRmCString html(const OxaRmCString& text)
{
    OxaRmCString out;
    for (const wchar_t* p = text; *p; ++p) {
        switch (*p) {
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'&': out += L"&amp;"; break;
        case L'"': out += L"&quot;"; break;
        default: out += *p;
        }
    }
    return out;
}

template <class... Args>
OxaRmCString line(unsigned int number, Args... args)
{
    // Format takes plain character pointers through the variadic call; the html temporaries behind
    // them live until the caller's full expression ends.
    OxaRmCString text;
    text.Format(oxalayer::moduleString(number), args...);
    return text;
}

} // namespace

void OxaLayerStandardAudit::audit()
{
    if (!m_standard)
        return;
    std::vector<OxaRmCString> report;
    checkDefaultValues(report);
    checkBoundaries(report);
    if (m_writeLog && (m_defaultValueFaults != 0 || m_boundaryFaults != 0))
        writeReport(report);
}

void OxaLayerStandardAudit::checkDefaultValues(std::vector<OxaRmCString>& report)
{
    m_defaultValueFaults = 0;
    KoOxaUkLayerStandard::ComponentArray components;
    m_standard->buildComponentFieldArray(components);
    for (const KoOxaUkLayerComponentField* c : components) {
        std::vector<OxaRmCString> faults;
        const unsigned int length = static_cast<unsigned int>(c->defaultValue().GetLength());
        // A fixed-width default must fill the width exactly, while a variable one must merely not
        // exceed it. With maxWidth 4, "AB" is a fault for a fixed component and fits a variable
        // one; "ABCDE" is a fault for both.
        if (c->fixedWidth() ? length != c->maxWidth() : length > c->maxWidth())
            faults.push_back(line(kWidthFault, html(c->getDisplayDefaultValue()).GetString()));
        if (koutWcMatch(c->defaultValue(), c->wildMatchText()) != KoRes::kNorm)
            faults.push_back(line(kWildcardFault, html(c->getDisplayDefaultValue()).GetString(),
                                  html(c->getDisplayWCMatchText()).GetString()));
        if (faults.empty())
            continue;
        const OxaRmCString name = html(c->name());
        report.push_back(line(kComponentHeading, name.GetString()));
        report.insert(report.end(), faults.begin(), faults.end());
        report.push_back(line(kComponentFaults, static_cast<int>(faults.size()), name.GetString()) + kBreaks);
        m_defaultValueFaults += static_cast<std::int32_t>(faults.size());
    }
    report.push_back(line(kDefaultValueTotal, m_defaultValueFaults, html(m_standard->name()).GetString()) + kBreaks);
}

void OxaLayerStandardAudit::checkBoundaries(std::vector<OxaRmCString>& report)
{
    m_boundaryFaults = 0;
    KoOxaUkLayerStandard::ComponentArray components;
    m_standard->buildComponentFieldArray(components);
    // Comparing i + 1 with the size, rather than i with size - 1, keeps an empty array from
    // wrapping round. The last component is left out, as it has no neighbour to run into.
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        const KoOxaUkLayerComponentField* c = components[i];
        // What remains is a variable-width component followed by one without a delimiter, where no
        // description match is demanded to settle its end.
        if (c->fixedWidth() || components[i + 1]->delimiter() != 0 || c->mustMatchDescription())
            continue;
        const OxaRmCString name = html(c->name());
        report.push_back(line(kComponentHeading, name.GetString()));
        report.push_back(oxalayer::moduleString(kBoundaryFault));
        report.push_back(line(kBoundaryFaults, 1, name.GetString()) + kBreaks);
        ++m_boundaryFaults;
    }
    report.push_back(line(kBoundaryTotal, m_boundaryFaults, html(m_standard->name()).GetString()) + kBreaks);
}

void OxaLayerStandardAudit::writeReport(const std::vector<OxaRmCString>& report)
{
    m_logPath.Empty();
    wchar_t folder[kTempPathLength] = {};
    const DWORD n = GetTempPath(kTempPathLength, folder);
    // A result of the buffer size or more means the path did not fit, so folder holds nothing
    // usable.
    if (n == 0 || n >= kTempPathLength)
        return;
    // GetTempPath ends with a separator; the name format adds its own.
    OxaRmCString dir(folder);
    // Stopping at one character keeps a bare root separator.
    while (dir.GetLength() > 1 && (dir.GetString()[dir.GetLength() - 1] == L'/' ||
                                   dir.GetString()[dir.GetLength() - 1] == L'\\'))
        dir = dir.Left(dir.GetLength() - 1);

    OxaRmCString text;
    text.Format(L"<p><t><h3>%s</h3></p>", html(m_standard->name()).GetString());
    for (const OxaRmCString& l : report)
        text += l + L" <br>";
    const std::string bytes = kohost::toUtf8(text.GetString());

    // The folder is shared: the report is only ever a new file of its own, never one that
    // appeared (or was planted as a link) after the name was chosen.
    for (int number = 0; number < kMaxReports; ++number) {
        OxaRmCString path;
        path.Format(L"%s\\OxaStdAuditLog%03d.htm", dir.GetString(), number);
        if (OxaFileName(path).exists())
            continue;
        // O_EXCL makes the system refuse a name that exists, links included, so the exists test
        // above only saves attempts. Mode 0600 leaves the report to its owner.
        const int fd = ::open(kohost::nativePathUtf8(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (fd < 0) {
            // The name was taken between the test and the open, so the next number is tried; other
            // errors would likely recur with each number.
            if (errno == EEXIST)
                continue;
            return;
        }
        bool written = true;
        for (std::size_t done = 0; done < bytes.size();) {
            // write may take fewer bytes than offered, so the loop goes on from where it stopped.
            const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (w <= 0) {
                written = false;
                break;
            }
            done += static_cast<std::size_t>(w);
        }
        // close can report a late write error, so its result counts too; an incomplete report is
        // removed and m_logPath stays empty.
        if (::close(fd) == 0 && written)
            m_logPath = path;
        else
            ::unlink(kohost::nativePathUtf8(path).c_str());
        return;
    }
}
