// Per-document data packets: every application registers a packet class under its name, and
// its manager keeps one packet of that class for every open document. The managers sit in one
// registry, published in the host's system registry as "OxaDocumentDataRegistry".
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "KoStatus.h"
#include "rx/KoRxObject.h"

#include <vector>

class KoApDocument;
class KoRxDictionary;

class OXACORE_EXPORT OxaDocumentData : public KoRxObject {
    OXACORE_RX_DECLARE(OxaDocumentData);

    OxaDocumentData() = default;
    ~OxaDocumentData() override;
    OxaDocumentData(const OxaDocumentData&) = delete;
    OxaDocumentData& operator=(const OxaDocumentData&) = delete;

    KoApDocument* document() const { return m_document; }
    void setDocument(KoApDocument* doc) { m_document = doc; }
    // Called once the document is set; a packet without a document stops the host.
    virtual void init();

private:
    KoApDocument* m_document = nullptr;
};

class OXACORE_EXPORT OxaDocumentDataMgr : public KoRxObject {
    OXACORE_RX_DECLARE(OxaDocumentDataMgr);

    // Makes the packets of every open document.
    explicit OxaDocumentDataMgr(KoRxClass* packetClass);
    ~OxaDocumentDataMgr() override;
    OxaDocumentDataMgr(const OxaDocumentDataMgr&) = delete;
    OxaDocumentDataMgr& operator=(const OxaDocumentDataMgr&) = delete;

    KoRxClass* packetClass() const { return m_class; }
    // Null when the document has no packet.
    virtual OxaDocumentData* getDocumentData(const KoApDocument* doc) const;
    // Empties the array, then lists every packet in the order they were made.
    virtual void getAllDocumentData(std::vector<OxaDocumentData*>& packets) const;
    virtual void addDocumentData(KoApDocument* doc);
    virtual void documentCreated(KoApDocument* doc);
    virtual void documentToBeDestroyed(KoApDocument* doc);

private:
    KoRxClass* m_class;
    std::vector<OxaDocumentData*> m_packets; // owned
};

class OXACORE_EXPORT OxaDocumentDataMgrDictionary : public KoRxObject {
    OXACORE_RX_DECLARE(OxaDocumentDataMgrDictionary);

    ~OxaDocumentDataMgrDictionary() override;

    // A null class stops the host. 3 when the name is registered already (the first manager
    // stays); otherwise the packets of all open documents are made and 0 comes back.
    static Kova::ErrorStatus registerPacketType(const wchar_t* appName, KoRxClass* packetClass);
    // 3 when there is no registry. The last one out removes the registry.
    static Kova::ErrorStatus unRegisterPacketType(const wchar_t* appName);
    static OxaDocumentDataMgr* getMgr(const wchar_t* appName);
    // Appends every manager, in the registry's order.
    static void getMgrs(std::vector<OxaDocumentDataMgr*>& mgrs);

    static const wchar_t* const m_dictName;

private:
    OxaDocumentDataMgrDictionary();
    // The registry of the current host, or null (also after that host ended).
    static OxaDocumentDataMgrDictionary* instance();

    KoRxDictionary* m_dict = nullptr; // owned by the system registry while it is published

    static OxaDocumentDataMgrDictionary* m_instance;
};
