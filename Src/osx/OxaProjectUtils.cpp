#include "osx/OxaProjectUtils.h"

#include "win/KoWinFile.h"

#include <cstring>
#include <vector>

bool OxaProjectUtils::getUNCPath(const CStdStr& path, CStdStr& result)
{
    // The universal-name record comes first, its text after it in the same buffer.
    DWORD size = 3084;
    std::vector<unsigned char> buffer(size);
    if (WNetGetUniversalNameW(path.c_str(), UNIVERSAL_NAME_INFO_LEVEL, buffer.data(), &size) ==
        ERROR_SUCCESS) {
        UNIVERSAL_NAME_INFOW info;
        std::memcpy(&info, buffer.data(), sizeof info);
        if (info.lpUniversalName) {
            result = info.lpUniversalName;
            return true;
        }
    }
    result = path;
    return false;
}
