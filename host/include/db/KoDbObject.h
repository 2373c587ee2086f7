// Base of every database object: identity, ownership, open state, erasure, extended data,
// extension dictionary, reactors and filing.
#pragma once

#include "gi/KoGiDrawable.h"
#include "korx.h"
#include "KoResbuf.h"
#include "KoStatus.h"
#include "db/KoDb.h"
#include "db/KoDbObjectId.h"

#include <cstdint>
#include <memory>
#include <vector>

class KoDbDwgFiler;
class KoDbDxfFiler;
class KoDbObjectReactor;
class KoDbIdMapping;

namespace kohost {
class KoDbOpenAccess;
struct KoDbObjectExtras;
struct KoDbPlainCopy;
} // namespace kohost

// Every object draws itself through the drawing interfaces; entities draw something.
class KoDbObject : public KoGiDrawable {
public:
    KORX_DECLARE(KoDbObject);
    KoDbObject();
    ~KoDbObject() override;
    KoDbObject(const KoDbObject&) = delete;
    KoDbObject& operator=(const KoDbObject&) = delete;

    KoDbObjectId objectId() const { return KoDbObjectId(m_stub); }
    KoDbObjectId id() const override { return objectId(); }
    KoDbHandle handle() const { return objectId().handle(); }
    void getKoDbHandle(KoDbHandle& h) const { h = handle(); }
    // Null until the object is added to a database.
    KoDbDatabase* database() const { return m_stub ? m_stub->db() : nullptr; }

    KoDbObjectId ownerId() const { return m_ownerId; }
    virtual Kova::ErrorStatus setOwnerId(KoDbObjectId owner);

    // ---- open state ----
    // Asked by every getter and setter: answered here rather than through a call into the host.
    bool isReadEnabled() const { return !m_stub || m_readers || m_writers || m_notifiers; }
    bool isWriteEnabled() const { return !m_stub || m_writers; }
    bool isNotifyEnabled() const { return m_notifiers > 0; }
    bool isNotifying() const { return m_notifying; }
    // Open in any mode (an object outside a database counts as open for write).
    bool isOpen() const { return !m_stub || m_readers || m_writers || m_notifiers; }
    int openReaders() const { return m_readers; }
    bool isNewObject() const { return m_stub == nullptr || m_newObject; }
    bool isModified() const { return m_modified; }
    bool isErased() const { return m_stub && m_stub->erased; }
    bool isReadOnly() const { return !isWriteEnabled(); }
    virtual bool isAProxy() const { return false; }

    Kova::ErrorStatus upgradeOpen();
    Kova::ErrorStatus downgradeOpen();
    // Ends one open; the last write close sends the modified notifications.
    Kova::ErrorStatus close();

    void assertReadEnabled() const
    {
        if (!isReadEnabled())
            stopNotOpen();
    }
    // Marks the object changed; an object not open for write stops the host.
    void assertWriteEnabled(bool autoUndo = true, bool recordModified = true)
    {
        if (m_stub)
            noteWrite();
        if (recordModified)
            m_modified = true;
        (void)autoUndo;
    }
    void assertNotifyEnabled() const;

    // Needs the object open for write. Erasing an erased object gives 80, unerasing a live one 107.
    Kova::ErrorStatus erase(bool erasing = true);

    // ---- extension dictionary ----
    KoDbObjectId extensionDictionary() const;
    Kova::ErrorStatus createExtensionDictionary();
    // Erases the extension dictionary when it holds no entries (otherwise 18).
    Kova::ErrorStatus releaseExtensionDictionary();

    // ---- extended data ----
    // A copy of the data of one registered application (with its 1001 item), or of all when the
    // name is null; the caller frees it with koutRelRb. Null when there is none.
    resbuf* xData(const wchar_t* regappName = nullptr) const;
    // Each 1001 group replaces that application's data; a 1001 group alone removes it.
    // Applications must be registered in the database (115 otherwise).
    Kova::ErrorStatus setXData(const resbuf* xdata);
    // Names of the applications that have data on this object.
    std::vector<std::wstring> xDataApplications() const;

    // ---- reactors ----
    void addReactor(KoDbObjectReactor* reactor) const;
    void removeReactor(KoDbObjectReactor* reactor) const;
    // Persistent reactors are other objects of the database; they are filed with the object.
    void addPersistentReactor(KoDbObjectId reactorId);
    Kova::ErrorStatus removePersistentReactor(KoDbObjectId reactorId);
    bool hasPersistentReactor(KoDbObjectId reactorId) const;
    KoDbObjectIdArray getPersistentReactors() const;

    // Notifications an object receives as a persistent reactor of another.
    virtual void openedForModify(const KoDbObject*) {}
    virtual void modified(const KoDbObject*) {}
    virtual void erased(const KoDbObject*, bool /*erasing*/ = true) {}
    virtual void copied(const KoDbObject*, const KoDbObject*) {}
    virtual void goodbye(const KoDbObject*) {}
    virtual void modifiedXData(const KoDbObject*) {}
    virtual void objectClosed(KoDbObjectId) {}

    // ---- filing ----
    // Files the object's own fields and everything its bases file.
    virtual Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer);
    virtual Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const;
    // DXF fields of the object (without the "0 <name>" item; the writer writes that).
    virtual Kova::ErrorStatus dxfOutFields(KoDbDxfFiler* filer) const;
    // Fields and extended data.
    Kova::ErrorStatus dwgIn(KoDbDwgFiler* filer);
    Kova::ErrorStatus dwgOut(KoDbDwgFiler* filer) const;
    Kova::ErrorStatus dxfOut(KoDbDxfFiler* filer) const;

    // A copy outside any database, made through the object's own filing.
    KoRxObject* clone() const override;
    Kova::ErrorStatus copyFrom(const KoRxObject* other) override;

    // ---- cloning between objects of databases ----
    // Clones this object to be owned by owner, recording the pair in the mapping. The clone's
    // references are translated once every object is cloned.
    virtual Kova::ErrorStatus deepClone(KoDbObject* owner, KoDbObject*& clonedObject, KoDbIdMapping& idMap,
                                        bool isPrimary = true) const;
    virtual Kova::ErrorStatus wblockClone(KoRxObject* owner, KoDbObject*& clonedObject, KoDbIdMapping& idMap,
                                          bool isPrimary = true) const;

    // As a drawable: persistent once in a database; the graphics system's node is only kept here.
    bool isPersistent() const override { return m_stub != nullptr; }
    void setGsNode(KoGsNode* node) override;
    KoGsNode* gsNode() const override;

protected:
    std::uint32_t subSetAttributes(KoGiDrawableTraits*) override { return 0; }
    bool subWorldDraw(KoGiWorldDraw*) override { return true; }
    void subViewportDraw(KoGiViewportDraw*) override {}

    // Hooks for derived classes; a status other than 0 refuses the operation.
    virtual Kova::ErrorStatus subOpen(KoDb::OpenMode) { return Kova::eOk; }
    virtual Kova::ErrorStatus subClose() { return Kova::eOk; }
    virtual Kova::ErrorStatus subErase(bool /*erasing*/) { return Kova::eOk; }

private:
    friend class kohost::KoDbOpenAccess;
    friend struct kohost::KoDbPlainCopy;
    // The slow sides of the asserts: stops the host (an object read while not open); stops it when
    // the object is not open for write, else notes the change in its drawing.
    [[noreturn]] void stopNotOpen() const;
    void noteWrite();

    kohost::KoDbStub* m_stub = nullptr;
    KoDbObjectId m_ownerId;
    std::uint16_t m_readers = 0;
    std::uint8_t m_writers = 0;
    std::uint8_t m_notifiers = 0;
    bool m_newObject = false;
    bool m_modified = false;
    bool m_notifying = false;
    bool m_xdataChanged = false;
    std::unique_ptr<kohost::KoDbObjectExtras> m_extras; // rarely used state
};

// Transient reactor of one object. Events come in the host's order: openedForModify before a change,
// modified at the close that ends the write, erased at erase and unerase, goodbye when the object goes.
class KoDbObjectReactor : public KoRxObject {
public:
    KORX_DECLARE(KoDbObjectReactor);
    ~KoDbObjectReactor() override = default;
    virtual void openedForModify(const KoDbObject*) {}
    virtual void modified(const KoDbObject*) {}
    virtual void modifiedXData(const KoDbObject*) {}
    virtual void erased(const KoDbObject*, bool /*erasing*/ = true) {}
    virtual void copied(const KoDbObject*, const KoDbObject*) {}
    virtual void goodbye(const KoDbObject*) {}
    virtual void objectClosed(KoDbObjectId) {}
    virtual void unappended(const KoDbObject*) {}
    virtual void reappended(const KoDbObject*) {}
    virtual void modifyUndone(const KoDbObject*) {}
};
