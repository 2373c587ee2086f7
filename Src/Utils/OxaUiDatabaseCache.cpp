#include "Utils/OxaUiDatabaseCache.h"

#include "win/KoWinFile.h"

OxaUiDatabaseCache::~OxaUiDatabaseCache()
{
    for (const auto& [layout, path] : m_files)
        if (!path.IsEmpty())
            _wremove(path);
}

OxaRmCString OxaUiDatabaseCache::cacheFile(const wchar_t* layoutName) const
{
    auto it = m_files.find(OxaRmCString(layoutName ? layoutName : L""));
    return it == m_files.end() ? OxaRmCString() : it->second;
}

void OxaUiDatabaseCache::setCacheFile(const wchar_t* layoutName, const wchar_t* path)
{
    OxaRmCString& slot = m_files[OxaRmCString(layoutName ? layoutName : L"")];
    if (!slot.IsEmpty() && slot != path)
        _wremove(slot);
    slot = path ? path : L"";
}
