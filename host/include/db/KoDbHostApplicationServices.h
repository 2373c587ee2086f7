// What the host offers databases: the working database, the temporary folder, all live databases.
#pragma once

#include "KoStatus.h"

#include <string>
#include <vector>

class KoDbDatabase;

class KoDbHostApplicationServices {
public:
    // The database that calls without one act on; null when none. A deleted database stops being it.
    KoDbDatabase* workingDatabase() const { return m_working; }
    void setWorkingDatabase(KoDbDatabase* db) { m_working = db; }
    // The host's temporary folder, ending with a separator.
    Kova::ErrorStatus getTempPath(std::wstring& path) const;
    // The user's own folder of the host ($MORVIK_HOME), ending with a separator.
    Kova::ErrorStatus getRoamableRootFolder(std::wstring& folder) const;
    // Registry key of the product, under the user root.
    const wchar_t* getMachineRegistryProductRootKey() const { return L"Software\\Morvik"; }
    const wchar_t* getUserRegistryProductRootKey() const { return L"Software\\Morvik"; }

private:
    KoDbDatabase* m_working = nullptr;
};

KoDbHostApplicationServices* kodbHostApplicationServices();
// Every database alive in the host, oldest first.
const std::vector<KoDbDatabase*>& kodbActiveDatabaseArray();
