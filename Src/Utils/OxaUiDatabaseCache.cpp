/*
 * Gives each layout name a file in the temporary folder and deletes the files it has recorded when
 * the cache is destroyed. cacheGsMarkerMapOfLayout looks up the layout's path, or makes and
 * records one, before opening it; restoreGsMarkerMapOfLayout opens only a path already recorded.
 */
#include "Utils/OxaUiDatabaseCache.h"

#include "Utils/OxaMemoryMappedArchive.h"
#include "db/KoDbHostApplicationServices.h"
#include "win/KoWinFile.h"
#include "win/KoWinGuid.h"

namespace {
constexpr size_t kMaxTempPath = 1024;
// A GUID in braces takes 38 characters, and the terminating null makes 39, which is also the count
// StringFromGUID2 returns on success.
constexpr int kGuidBuffer = 39;
} // namespace

OxaUiDatabaseCache::~OxaUiDatabaseCache()
{
    for (const auto& [layout, path] : m_files)
        if (!path.IsEmpty())
            _wremove(path);
}

OxaRmCString OxaUiDatabaseCache::cacheFile(const wchar_t* layoutName) const
{
    // Uses find so that a lookup adds no entry; a null name counts as the empty one.
    auto it = m_files.find(OxaRmCString(layoutName ? layoutName : L""));
    return it == m_files.end() ? OxaRmCString() : it->second;
}

void OxaUiDatabaseCache::setCacheFile(const wchar_t* layoutName, const wchar_t* path)
{
    OxaRmCString& slot = m_files[OxaRmCString(layoutName ? layoutName : L"")];
    // Setting the same path again must not delete the file the layout still uses.
    if (!slot.IsEmpty() && slot != path)
        _wremove(slot);
    slot = path ? path : L"";
}

bool OxaUiDatabaseCache::createCacheName(OxaRmCString& path)
{
    std::wstring folder;
    if (kodbHostApplicationServices()->getTempPath(folder) != Kova::eOk || folder.empty() ||
        folder.size() > kMaxTempPath)
        return false;
    GUID guid{};
    wchar_t text[kGuidBuffer] = {};
    if (CoCreateGuid(&guid) != S_OK || StringFromGUID2(guid, text, kGuidBuffer) != kGuidBuffer)
        return false;
    path += folder.c_str();
    path += text;
    return true;
}

void OxaUiDatabaseCache::cacheGsMarkerMapOfLayout(const OxaRmCString& layoutName, const OxaGsMarkerInfoMap*)
{
    OxaRmCString path = cacheFile(layoutName.GetString());
    if (path.IsEmpty()) {
        if (!createCacheName(path))
            return;
        setCacheFile(layoutName.GetString(), path.GetString());
    }
    OxaMemoryMappedArchive archive(path.GetString(), OxaArchive::kStoring);
}

void OxaUiDatabaseCache::restoreGsMarkerMapOfLayout(const OxaRmCString& layoutName, OxaGsMarkerInfoMap*)
{
    const OxaRmCString path = cacheFile(layoutName.GetString());
    if (!path.IsEmpty())
        OxaMemoryMappedArchive archive(path.GetString(), OxaArchive::kLoading);
}
