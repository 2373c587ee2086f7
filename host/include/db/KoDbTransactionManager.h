// Transactions of a database: nested; objects got through a transaction stay open until it ends.
// Abort restores every object changed since the transaction started, erases the objects appended
// in it and unerases the ones erased.
#pragma once

#include "KoStatus.h"
#include "db/KoDb.h"
#include "db/KoDbObjectId.h"

#include <memory>

class KoDbDatabase;
class KoDbObject;

namespace kohost {
class KoDbOpenAccess;
struct KoDbTransactionState;
struct KoDbTransactionAccess;
} // namespace kohost

class KoDbTransaction {
public:
    // Opens the object for the transaction; asking again, even for write, gives the same object.
    Kova::ErrorStatus getObject(KoDbObject*& obj, KoDbObjectId id, KoDb::OpenMode mode, bool openErased = false);
    int numOpenedObjects() const;

private:
    friend class KoDbTransactionManager;
    friend struct kohost::KoDbTransactionAccess;
    explicit KoDbTransaction(KoDbDatabase* db);
    ~KoDbTransaction();
    KoDbDatabase* m_db;
    std::unique_ptr<kohost::KoDbTransactionState> m_state;
};

class KoDbTransactionManager {
public:
    explicit KoDbTransactionManager(KoDbDatabase* db);
    ~KoDbTransactionManager();

    KoDbTransaction* startTransaction();
    // Commits the innermost transaction: its changes stay and its objects stay open, both
    // becoming the outer one's (the outermost closes them).
    Kova::ErrorStatus endTransaction();
    Kova::ErrorStatus abortTransaction();
    int numActiveTransactions() const;
    KoDbTransaction* topTransaction() const;
    // Opens through the innermost transaction; 3 when none is active.
    Kova::ErrorStatus getObject(KoDbObject*& obj, KoDbObjectId id, KoDb::OpenMode mode, bool openErased = false);

private:
    friend class kohost::KoDbOpenAccess;
    friend class KoDbTransaction;
    KoDbDatabase* m_db;
    std::unique_ptr<kohost::KoDbTransactionState> m_state; // the stack
};

// The transaction manager of the working database (null when there is none).
KoDbTransactionManager* kodbTransactionManagerPtr();
