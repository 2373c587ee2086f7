// A drawing's graphics-marker cache: one cache file per layout name in the host's temporary
// folder. Every file it named goes when the cache ends.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"

#include <map>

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

private:
    std::map<OxaRmCString, OxaRmCString> m_files;
};
