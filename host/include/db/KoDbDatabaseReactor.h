// Reactors of a database, told of objects appended, changed and erased there, in the host's order:
// objectOpenedForModify before a change (old state readable), objectModified at the close.
#pragma once

#include "korx.h"

class KoDbDatabase;
class KoDbObject;

class KoDbDatabaseReactor : public KoRxObject {
public:
    KORX_DECLARE(KoDbDatabaseReactor);
    KoDbDatabaseReactor() = default;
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

    // False for a reactor made to hear none of objectAppended, objectOpenedForModify and
    // objectModified: a drawing none of whose reactors hears them tells no one of those, which
    // every object appended, opened for write or closed after a change pays for otherwise.
    bool kohostHearsObjectChanges() const { return m_hearsObjectChanges; }

protected:
    // Only for a reactor that overrides none of the three, nor has a class below it that does.
    explicit KoDbDatabaseReactor(bool hearsObjectChanges) : m_hearsObjectChanges(hearsObjectChanges) {}

private:
    bool m_hearsObjectChanges = true;
};

// While suppressed, a database sends no reactor notifications.
void kodbSetDbNotificationSuppression(KoDbDatabase* db, bool suppress);
bool kodbIsDbNotificationSuppressed(const KoDbDatabase* db);
