// Reactors of a database, told of objects appended, changed and erased there, in the host's order:
// objectOpenedForModify before a change (old state readable), objectModified at the close.
#pragma once

#include "korx.h"

class KoDbDatabase;
class KoDbObject;

class KoDbDatabaseReactor : public KoRxObject {
public:
    KORX_DECLARE(KoDbDatabaseReactor);
    ~KoDbDatabaseReactor() override = default;
    virtual void objectAppended(const KoDbDatabase*, const KoDbObject*) {}
    virtual void objectUnAppended(const KoDbDatabase*, const KoDbObject*) {}
    virtual void objectReAppended(const KoDbDatabase*, const KoDbObject*) {}
    virtual void objectOpenedForModify(const KoDbDatabase*, const KoDbObject*) {}
    virtual void objectModified(const KoDbDatabase*, const KoDbObject*) {}
    virtual void objectErased(const KoDbDatabase*, const KoDbObject*, bool /*erased*/ = true) {}
    virtual void headerSysVarWillChange(const KoDbDatabase*, const wchar_t* /*name*/) {}
    virtual void headerSysVarChanged(const KoDbDatabase*, const wchar_t* /*name*/, bool /*success*/) {}
    virtual void proxyResurrectionCompleted(const KoDbDatabase*, const wchar_t* /*appName*/, const void* /*ids*/) {}
    virtual void goodbye(const KoDbDatabase*) {}
};

// While suppressed, a database sends no reactor notifications.
void kodbSetDbNotificationSuppression(KoDbDatabase* db, bool suppress);
bool kodbIsDbNotificationSuppressed(const KoDbDatabase* db);
