// Registry defaults of one dialog or tool of an application, for one drawing: what a dialog
// reads its starting values from.
#pragma once

#include "OxaBaseExport.h"
#include "OxaRmCString.h"

class KoDbDatabase;
class OxaAppNol;

class OXABASE_EXPORT OxaRegDefsUi {
public:
    OxaRegDefsUi(KoDbDatabase* db, OxaAppNol* app, const wchar_t* name);
    virtual ~OxaRegDefsUi();
    OxaRegDefsUi(const OxaRegDefsUi&) = delete;
    OxaRegDefsUi& operator=(const OxaRegDefsUi&) = delete;

    KoDbDatabase* database() const { return m_db; }
    OxaAppNol* app() const { return m_app; }
    const OxaRmCString& name() const { return m_name; }

private:
    KoDbDatabase* m_db;
    OxaAppNol* m_app;
    OxaRmCString m_name;
};
