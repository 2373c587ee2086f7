// Scoped write lock on a drawing's document. It can also make that document current (or,
// for a drawing without a document, the working database) and puts everything back when it
// ends. Constructing one locks nothing.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"

#include <exception>

class KoApDocument;
class KoDbDatabase;

class OXACORE_EXPORT OxaDocLockWriteBase {
public:
    // A lock reactor may throw as a lock ends: derived ends may pass that on.
    virtual ~OxaDocLockWriteBase() noexcept(false) = default;
    virtual Kova::ErrorStatus lock(bool prompt = true) = 0;
    virtual Kova::ErrorStatus lock(KoDbDatabase* db, bool prompt = true) = 0;
    virtual Kova::ErrorStatus lockAndSetCurrent(bool prompt = true) = 0;
    virtual Kova::ErrorStatus unlock() = 0;
};

class OXACORE_EXPORT OxaDocLockWrite : public OxaDocLockWriteBase {
public:
    OxaDocLockWrite();
    explicit OxaDocLockWrite(KoDbDatabase* db);
    explicit OxaDocLockWrite(KoApDocument* doc);
    // A lock reactor's throw passes on, unless the scope is being left by an exception already,
    // which then stands. An owner that cannot pass a throw on (a standard smart pointer) calls
    // unlockAndRestoreCurrent first on its way out.
    ~OxaDocLockWrite() noexcept(false) override;
    OxaDocLockWrite(const OxaDocLockWrite&) = delete;
    OxaDocLockWrite& operator=(const OxaDocLockWrite&) = delete;

    Kova::ErrorStatus lock(bool prompt = true) override;
    Kova::ErrorStatus lock(KoDbDatabase* db, bool prompt = true) override;
    Kova::ErrorStatus lockAndSetCurrent(bool prompt = true) override;
    Kova::ErrorStatus unlock() override;
    virtual Kova::ErrorStatus lockAndSetCurrent(KoDbDatabase* db, bool prompt = true);
    virtual Kova::ErrorStatus lock(KoApDocument* doc, bool prompt = true);
    virtual Kova::ErrorStatus lockAndSetCurrent(KoApDocument* doc, bool prompt = true);
    virtual Kova::ErrorStatus unlockAndRestoreCurrent();

    KoDbDatabase* database() const { return m_db; }
    KoApDocument* document() const { return m_doc; }
    bool isLocked() const { return m_locked; }

    // Prints the status on the command line through the base library's message; nothing
    // when the base application is not there.
    static void reportError(Kova::ErrorStatus es);

private:
    Kova::ErrorStatus retarget(KoDbDatabase* db);
    Kova::ErrorStatus retarget(KoApDocument* doc);
    Kova::ErrorStatus restoreCurrent();

    KoDbDatabase* m_db = nullptr;
    KoApDocument* m_doc = nullptr;
    bool m_locked = false;
    bool m_madeCurrent = false;
    KoApDocument* m_prevDoc = nullptr;
    KoDbDatabase* m_prevWorkingDb = nullptr;
    bool m_switched = false;
    int m_exceptions = std::uncaught_exceptions();
};
