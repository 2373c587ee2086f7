#include "Utils/OxaFileName.h"

#include "Utils/OxauCommon.h"
#include "ed/KoEdFindFile.h"
#include "win/KoRegistry.h"
#include "win/KoWinFile.h"
#include "win/KoWinMenu.h"
#include "win/KoWinModule.h"

#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace {

constexpr unsigned int kMsgFileType = 11842;
constexpr DWORD kPathChars = 1024;
constexpr const wchar_t* kShellFolders = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// A string value of an open key, or "" when it cannot be read.
bool readString(HKEY key, const wchar_t* valueName, OxaRmCString& out, DWORD bytes)
{
    std::vector<wchar_t> buf(bytes / sizeof(wchar_t) + 1, L'\0');
    DWORD size = bytes;
    DWORD type = 0;
    if (RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<LPBYTE>(buf.data()), &size) !=
        ERROR_SUCCESS)
        return false;
    buf.back() = L'\0';
    out = buf.data();
    return true;
}

// The default value of a key under the classes root.
bool classText(const OxaRmCString& keyName, const wchar_t* valueName, OxaRmCString& out)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    const bool ok = readString(key, valueName, out, 4096);
    RegCloseKey(key);
    return ok && !out.IsEmpty();
}

} // namespace

OxaRmCString OxaFileName::ms_cacheInput;
OxaRmCString OxaFileName::ms_cacheFullSpec;

OxaFileName::OxaFileName(FS_BUILTINS place)
{
    setFullSpec(place);
}

OxaFileName::OxaFileName(const wchar_t* path)
{
    const OxaRmCString given(path ? path : L"");
    if (!ms_cacheInput.IsEmpty() && given.CompareNoCase(ms_cacheInput) == 0) {
        setFullSpec(ms_cacheFullSpec);
        return;
    }
    ms_cacheInput = given;
    OxaRmCString full = given;
    // Network paths are never looked for on the search folders.
    const bool network = given.GetLength() >= 3 && given.Left(2) == L"//";
    if (!network && PathIsRelativeW(given)) {
        wchar_t found[512] = {};
        if (koedFindFile(given, found, 512) == 5100)
            full = found;
    }
    setFullSpec(full);
    ms_cacheFullSpec = full;
}

OxaFileName::~OxaFileName()
{
    if (m_icon)
        DestroyIcon(m_icon);
}

OxaFileName::OxaFileName(const OxaFileName& other)
    : m_drive(other.m_drive), m_folder(other.m_folder), m_name(other.m_name), m_ext(other.m_ext),
      m_typeText(other.m_typeText), m_appExe(other.m_appExe),
      m_icon(other.m_icon ? CopyIcon(other.m_icon) : nullptr), m_infoLoaded(other.m_infoLoaded)
{
}

OxaFileName& OxaFileName::operator=(const OxaFileName& other)
{
    if (this == &other)
        return *this;
    if (m_icon)
        DestroyIcon(m_icon);
    m_drive = other.m_drive;
    m_folder = other.m_folder;
    m_name = other.m_name;
    m_ext = other.m_ext;
    m_typeText = other.m_typeText;
    m_appExe = other.m_appExe;
    m_icon = other.m_icon ? CopyIcon(other.m_icon) : nullptr;
    m_infoLoaded = other.m_infoLoaded;
    return *this;
}

void OxaFileName::setFullSpec(const wchar_t* path)
{
    wchar_t drive[_MAX_DRIVE] = {};
    wchar_t dir[_MAX_DIR] = {};
    wchar_t name[_MAX_FNAME] = {};
    wchar_t ext[_MAX_EXT] = {};
    _wsplitpath(path ? path : L"", drive, dir, name, ext);
    m_drive = drive;
    m_folder = dir;
    m_name = name;
    m_ext = ext;
}

void OxaFileName::setFullSpec(FS_BUILTINS place)
{
    wchar_t buf[kPathChars + 1] = {};
    switch (place) {
    case kModuleFile:
    case kModuleFolder:
        if (GetModuleFileNameW(nullptr, buf, kPathChars) == 0)
            return;
        setFullSpec(buf);
        if (place == kModuleFolder) {
            m_name.Empty();
            m_ext.Empty();
        }
        return;
    case kTempFolder:
        if (GetTempPathW(kPathChars, buf) == 0)
            return;
        setFullSpec(buf);
        return;
    case kDesktopFolder:
        getShellFolder(L"Desktop");
        return;
    case kFavoritesFolder:
        getShellFolder(L"Favorites");
        return;
    case kTempFile: {
        if (GetTempPathW(kPathChars, buf) == 0)
            return;
        wchar_t* temp = _wtempnam(buf, L"~");
        if (!temp)
            return;
        setFullSpec(temp);
        std::free(temp);
        return;
    }
    default:
        return;
    }
}

void OxaFileName::setFileNameEx(const wchar_t* nameWithExtension)
{
    wchar_t name[_MAX_FNAME] = {};
    wchar_t ext[_MAX_EXT] = {};
    _wsplitpath(nameWithExtension ? nameWithExtension : L"", nullptr, nullptr, name, ext);
    m_name = name;
    m_ext = ext;
}

OxaRmCString OxaFileName::getFullSpec() const
{
    return m_drive + m_folder + m_name + m_ext;
}

OxaRmCString OxaFileName::fullPathNoExtension() const
{
    return m_drive + m_folder + m_name;
}

OxaRmCString OxaFileName::getFileNameEx() const
{
    return m_name + m_ext;
}

void OxaFileName::changeExtension(const wchar_t* ext)
{
    if (!ext || !*ext)
        m_ext.Empty();
    else if (*ext == L'.')
        m_ext = ext;
    else
        m_ext.Format(L".%s", ext);
}

bool OxaFileName::exists() const
{
    return GetFileAttributesW(getFullSpec()) != INVALID_FILE_ATTRIBUTES;
}

const OxaRmCString& OxaFileName::associatedType()
{
    loadAssociatedInfo();
    return m_typeText;
}

const OxaRmCString& OxaFileName::associatedAppExe()
{
    loadAssociatedInfo();
    return m_appExe;
}

HICON OxaFileName::associatedIcon()
{
    loadAssociatedInfo();
    return m_icon;
}

void OxaFileName::loadAssociatedInfo()
{
    if (m_infoLoaded)
        return;
    m_infoLoaded = true;
    if (m_ext.IsEmpty())
        return;
    OxaRmCString bare = m_ext;
    if (bare[0] == L'.')
        bare = bare.Mid(1);
    OxaRmCString suffix;
    suffix.LoadString(Oxau::resModule(), kMsgFileType);
    m_typeText = bare;
    m_typeText.MakeUpper();
    m_typeText += suffix;

    // Extension -> class -> its identifier -> the server that opens it.
    OxaRmCString className;
    if (!classText(m_ext, nullptr, className))
        return;
    OxaRmCString description;
    OxaRmCString clsid;
    if (!classText(className + L"\\CLSID", nullptr, clsid))
        return;
    classText(className, nullptr, description);
    OxaRmCString server;
    if (!classText(L"CLSID\\" + clsid + L"\\LocalServer32", nullptr, server) &&
        !classText(L"CLSID\\" + clsid + L"\\LocalServer", nullptr, server))
        return;
    if (!description.IsEmpty())
        m_typeText = description;
    m_appExe = server;
}

LONG OxaFileName::getShellFolder(const wchar_t* valueName)
{
    HKEY key = nullptr;
    // Only read here: the key is not opened for writing.
    LONG rc = RegOpenKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, KEY_READ, &key);
    if (rc != ERROR_SUCCESS)
        return rc;
    OxaRmCString folder;
    if (readString(key, valueName, folder, 4096)) {
        if (folder.IsEmpty() || folder[folder.GetLength() - 1] != L'\\')
            folder += L"\\";
        setFullSpec(folder);
    }
    return RegCloseKey(key);
}
