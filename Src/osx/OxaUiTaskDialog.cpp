/*
 * Finds a dialog template in the resource folder beside the running binary and gives its path to
 * the host's task dialog. loadFromFile resolves the name with OxaGetTemplateFilePath and leaves
 * the loading to VuHostTaskDialog; both ways of showing end in the base class's showDialog.
 */
#include "osx/OxaUiTaskDialog.h"

#include "KoText.h"
#include "win/CWnd.h"
#include "win/KoWinModule.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// The module's resources live in share/OxaCore beside the folder of the binary that holds
// this code: lib/libOxaCore.so and a program linked with the module both find build/share.
std::filesystem::path resourceFolder()
{
    // Its address lies inside the module that holds this code, which singles out that module even
    // when another program has loaded it.
    static const char anchor = 0;
    HMODULE self = Mac_GetCurrentModule(&anchor);
    std::vector<wchar_t> name(4096);
    const DWORD n = GetModuleFileNameW(self, name.data(), static_cast<DWORD>(name.size()));
    // A length that reaches the buffer size means the name was cut short, so it is refused like a
    // failed call.
    if (n == 0 || n >= name.size())
        return {};
    std::error_code ec;
    const std::filesystem::path binary =
        std::filesystem::absolute(kohost::toUtf8(std::wstring(name.data(), n)), ec);
    if (ec)
        return {};
    // Normalising first removes "." and "..", so that each parent_path climbs a real folder:
    // build/lib/libOxaCore.so gives build/lib, then build, then build/share/OxaCore.
    return binary.lexically_normal().parent_path().parent_path() / "share" / "OxaCore";
}

} // namespace

std::wstring OxaGetTemplateFilePath(const wchar_t* fileName)
{
    if (!fileName)
        return std::wstring();
    std::wstring last = fileName;
    const size_t slash = last.find_last_of(L"/\\");
    if (slash != std::wstring::npos)
        last.erase(0, slash + 1);
    // The last dot splits the name: "a.b.xaml" gives the stem "a.b" and the type "xaml". ".xaml"
    // has an empty stem and ".." has the stem ".", so both are refused below.
    const size_t dot = last.rfind(L'.');
    const std::wstring stem = dot == std::wstring::npos ? last : last.substr(0, dot);
    const std::wstring type = dot == std::wstring::npos ? std::wstring() : last.substr(dot + 1);
    if (stem.empty() || stem == L"." || stem == L"..")
        return std::wstring();
    const std::filesystem::path folder = resourceFolder();
    if (folder.empty())
        return std::wstring();
    const std::filesystem::path file = folder / kohost::toUtf8(type.empty() ? stem : stem + L"." + type);
    std::error_code ec;
    // With an error code this test answers false instead of throwing, so a file that cannot be
    // examined counts as absent.
    if (!std::filesystem::is_regular_file(file, ec))
        return std::wstring();
    return kohost::fromUtf8(file.string());
}

OxaUiTaskDialog::OxaUiTaskDialog(const OxaRmCString&, HWND parent)
    : m_parent(CWnd::FromHandle(parent)), m_parentHandle(parent)
{
}

OxaUiTaskDialog::OxaUiTaskDialog(const OxaRmCString&, CWnd*) {}

OxaUiTaskDialog::~OxaUiTaskDialog() = default;

bool OxaUiTaskDialog::loadFromFile(const wchar_t* templateFile, const wchar_t* dialogId,
                                   const VuHostTaskDialogKeyValue*, int, bool show)
{
    // A template that is not found gives an empty path, which still goes to the host; the host's
    // answer alone decides the result.
    const std::wstring path = OxaGetTemplateFilePath(templateFile);
    const bool loaded = VuHostTaskDialog::loadFromFile(path.c_str(), dialogId, nullptr, 0);
    if (loaded && show)
        VuHostTaskDialog::showDialog(nullptr);
    return loaded;
}

int OxaUiTaskDialog::showDialog()
{
    return VuHostTaskDialog::showDialog(nullptr);
}

int OxaUiTaskDialog::setMainInstruction(const wchar_t*)
{
    return 0;
}
int OxaUiTaskDialog::setContentText(const wchar_t*)
{
    return 0;
}
void OxaUiTaskDialog::setMainIcon(const wchar_t*) {}
void OxaUiTaskDialog::setVerificationText(const wchar_t*) {}
int OxaUiTaskDialog::setExpandedText(const wchar_t*)
{
    return 0;
}
void OxaUiTaskDialog::setFooterText(const wchar_t*) {}
void OxaUiTaskDialog::setId(const wchar_t*) {}

void OxaUiTaskDialog::setParent(CWnd*) {}
void OxaUiTaskDialog::setTitle(const OxaRmCString&) {}
int OxaUiTaskDialog::setFlags(int, bool)
{
    return -1;
}
void OxaUiTaskDialog::setApplicationAndCategory(const OxaRmCString&, const OxaRmCString&) {}
void OxaUiTaskDialog::addButton(int, const OxaRmCString&, const wchar_t*) {}
void OxaUiTaskDialog::addButton(int, int, int) {}
bool OxaUiTaskDialog::setCallBack(VuHostTaskDialogCallback)
{
    return false;
}
void OxaUiTaskDialog::saveXAML() {}
