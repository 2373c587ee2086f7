// A drawing's graphics-marker cache: one cache file per layout name in the host's temporary
// folder. Every file it named goes when the cache ends.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"

#include <map>

class OxaGsMarkerInfoMap;

class OXACORE_EXPORT OxaUiDatabaseCache {
public:
    OxaUiDatabaseCache() = default;
    virtual ~OxaUiDatabaseCache();
    OxaUiDatabaseCache(const OxaUiDatabaseCache&) = delete;
    OxaUiDatabaseCache& operator=(const OxaUiDatabaseCache&) = delete;

    // The cache file of a layout, or empty when it has none.
    OxaRmCString cacheFile(const wchar_t* layoutName) const;
    // Records the file of a layout (the file it had before is deleted).
    void setCacheFile(const wchar_t* layoutName, const wchar_t* path);
    int fileCount() const { return static_cast<int>(m_files.size()); }

    // Appends the host's temporary folder and a new GUID in braces (no extension) to the path;
    // false when either cannot be had.
    static bool createCacheName(OxaRmCString& path);
    // Gives the layout its file (the same one on every call) and opens it for storing. The
    // marker map itself is kept in memory on this platform: the file stays empty.
    void cacheGsMarkerMapOfLayout(const OxaRmCString& layoutName, const OxaGsMarkerInfoMap* markers);
    // Opens the layout's file for loading, when it has one; the map is left as it is.
    void restoreGsMarkerMapOfLayout(const OxaRmCString& layoutName, OxaGsMarkerInfoMap* markers);

private:
    std::map<OxaRmCString, OxaRmCString> m_files;
};
