/*
 * Keeps one packet per open document in each manager, and the managers by application name in a
 * dictionary published in the host's system registry. The first registration creates that
 * dictionary; each new manager then makes packets for the documents already open, and
 * documentCreated() and documentToBeDestroyed() keep the list in step. The static functions reach
 * the dictionary through instance(), which first checks that the published entry is still theirs.
 * Unregistering deletes a manager with its packets, and the dictionary goes when it is empty.
 */
#include "App/OxaDocumentDataMgr.h"

#include "App/OxaCoreApp.h"
#include "OxaRxClassDecorator.h"
#include "Utils/OxauDocuments.h"
#include "ap/KoApDocManager.h"
#include "ed/KoutPrintf.h"
#include "rx/KoRxDictionary.h"
#include "rx/KoRxDynamicLinker.h"
#include "rx/KoRxSystem.h"

#include <memory>

namespace {

KoRxObject* makeOxaDocumentData()
{
    return new OxaDocumentData();
}

} // namespace

// Packets are made through their class object, so this class supplies a factory; managers need a
// packet class and are built directly in registerPacketType().
OXACORE_RX_DEFINE(OxaDocumentData, KoRxObject, &makeOxaDocumentData)
OXACORE_RX_DEFINE(OxaDocumentDataMgr, KoRxObject, nullptr)
OXACORE_RX_DEFINE(OxaDocumentDataMgrDictionary, KoRxObject, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaDocumentData(L"OxaDocumentData", L"KoRxObject", &OxaDocumentData::rxInit,
                                                 &OxaDocumentData::desc, &_hdllInstance, -1, -1);
OxaRxClassDecorator gOxaDecoratorOxaDocumentDataMgr(L"OxaDocumentDataMgr", L"KoRxObject",
                                                    &OxaDocumentDataMgr::rxInit, &OxaDocumentDataMgr::desc,
                                                    &_hdllInstance, -1, -1);
OxaRxClassDecorator gOxaDecoratorOxaDocumentDataMgrDictionary(L"OxaDocumentDataMgrDictionary", L"KoRxObject",
                                                              &OxaDocumentDataMgrDictionary::rxInit,
                                                              &OxaDocumentDataMgrDictionary::desc,
                                                              &_hdllInstance, -1, -1);

// ---- OxaDocumentData ----

OxaDocumentData::~OxaDocumentData() = default;

void OxaDocumentData::init()
{
    if (!m_document)
        korxAbort(L"OxaDocumentData::init() NULL document!");
}

// ---- OxaDocumentDataMgr ----

OxaDocumentDataMgr::OxaDocumentDataMgr(KoRxClass* packetClass) : m_class(packetClass)
{
    // During construction the virtual call below runs this class's addDocumentData(), even if a
    // derived manager overrides it.
    KoGeVoidPointerArray docs;
    Oxau::getAllDocuments(docs);
    for (void* doc : docs)
        addDocumentData(static_cast<KoApDocument*>(doc));
}

OxaDocumentDataMgr::~OxaDocumentDataMgr()
{
    while (!m_packets.empty()) {
        // The packet leaves the list before it is deleted, so a lookup made from its destructor
        // cannot return the half-destroyed object. The newest goes first.
        OxaDocumentData* packet = m_packets.back();
        m_packets.pop_back();
        delete packet;
    }
}

OxaDocumentData* OxaDocumentDataMgr::getDocumentData(const KoApDocument* doc) const
{
    for (auto it = m_packets.rbegin(); it != m_packets.rend(); ++it)
        if ((*it)->document() == doc)
            return *it;
    return nullptr;
}

void OxaDocumentDataMgr::getAllDocumentData(std::vector<OxaDocumentData*>& packets) const
{
    packets = m_packets;
}

void OxaDocumentDataMgr::addDocumentData(KoApDocument* doc)
{
    // This test keeps the rule of one packet per document, so a document announced twice keeps its
    // first packet.
    if (!doc || getDocumentData(doc))
        return;
    KoRxObject* made = m_class ? m_class->create() : nullptr;
    if (!made) {
        koutPrintf(L"\nERROR: Could not create OxaDocumentData packet!");
        return;
    }
    // The registered class must derive from OxaDocumentData; an object of another type is deleted
    // here because nothing else holds it.
    OxaDocumentData* packet = OxaDocumentData::cast(made);
    if (!packet) {
        koutPrintf(L"\nERROR: OxaDocumentData not of correct type!");
        delete made;
        return;
    }
    // The document must be set before init(), which aborts without one. The packet is listed only
    // afterwards, so a lookup for this document from inside init() still gives null.
    packet->setDocument(doc);
    packet->init();
    m_packets.push_back(packet);
}

void OxaDocumentDataMgr::documentCreated(KoApDocument* doc)
{
    addDocumentData(doc);
}

void OxaDocumentDataMgr::documentToBeDestroyed(KoApDocument* doc)
{
    for (auto it = m_packets.end(); it != m_packets.begin();) {
        --it;
        if ((*it)->document() == doc) {
            OxaDocumentData* packet = *it;
            // Erasing invalidates the iterator, so the pointer is saved first and the loop is left
            // at once; one packet per document means there is no more to find.
            m_packets.erase(it);
            delete packet;
            return;
        }
    }
}

// ---- OxaDocumentDataMgrDictionary ----

OxaDocumentDataMgrDictionary* OxaDocumentDataMgrDictionary::m_instance = nullptr;
const wchar_t* const OxaDocumentDataMgrDictionary::m_dictName = L"OxaDocumentDataRegistry";

OxaDocumentDataMgrDictionary::OxaDocumentDataMgrDictionary() = default;

OxaDocumentDataMgrDictionary::~OxaDocumentDataMgrDictionary()
{
    // Frees the dictionary only if m_dict is still set: instance() nulls it when the host's
    // registry no longer holds it, while unRegisterPacketType() unpublishes it first and leaves
    // the freeing to this line.
    delete m_dict;
}

OxaDocumentDataMgrDictionary* OxaDocumentDataMgrDictionary::instance()
{
    if (!m_instance)
        return nullptr;
    // The system registry owns the published dictionary: once that host has ended (or the entry
    // was taken out by someone else), the registry is gone with it.
    KoRxDictionary* sys = kohost::KoHost::exists() ? korxSysRegistry() : nullptr;
    // On a mismatch only the wrapper is deleted, with m_dict cleared so that its destructor does
    // not free a dictionary that is already gone. The next registration can then start afresh.
    if (!sys || sys->at(m_dictName) != m_instance->m_dict) {
        m_instance->m_dict = nullptr;
        delete m_instance;
        m_instance = nullptr;
    }
    return m_instance;
}

Kova::ErrorStatus OxaDocumentDataMgrDictionary::registerPacketType(const wchar_t* appName, KoRxClass* packetClass)
{
    if (!packetClass)
        korxAbort(L"OxaDocumentDataMgrDictionary: packetClassType == NULL");
    if (!instance()) {
        KoRxDictionary* sys = korxSysRegistry();
        KoRxDictionary* services = korxServiceDictionary();
        // A missing service dictionary or kernel service leaves dict null, and the test below then
        // returns before m_instance is set.
        auto* kernel = services ? dynamic_cast<KoRxKernel*>(services->at(L"KernelServices")) : nullptr;
        KoRxDictionary* dict = kernel ? kernel->newKoRxDictionary(false, true, OxaDocumentDataMgr::desc()) : nullptr;
        if (!sys || !dict || sys->atPut(m_dictName, dict) != nullptr || sys->at(m_dictName) != dict) {
            delete dict;
            return Kova::eInvalidInput;
        }
        m_instance = new OxaDocumentDataMgrDictionary();
        m_instance->m_dict = dict;
    }
    // Checked before the manager is built, since its constructor would already make packets for
    // all open documents.
    if (!appName || !*appName || m_instance->m_dict->has(appName))
        return Kova::eInvalidInput;
    auto* mgr = new OxaDocumentDataMgr(packetClass);
    m_instance->m_dict->atPut(appName, mgr);
    return Kova::eOk;
}

Kova::ErrorStatus OxaDocumentDataMgrDictionary::unRegisterPacketType(const wchar_t* appName)
{
    OxaDocumentDataMgrDictionary* reg = instance();
    if (!reg)
        return Kova::eInvalidInput;
    if (appName)
        delete reg->m_dict->remove(appName);
    // Runs for a null name too: no manager is deleted then, but an empty registry is still taken
    // down.
    if (reg->m_dict->numEntries() == 0) {
        // Unpublished before the delete, because the destructor frees the dictionary and the
        // system registry must not keep a pointer to it.
        korxSysRegistry()->remove(m_dictName);
        delete reg;
        m_instance = nullptr;
    }
    return Kova::eOk;
}

OxaDocumentDataMgr* OxaDocumentDataMgrDictionary::getMgr(const wchar_t* appName)
{
    OxaDocumentDataMgrDictionary* reg = instance();
    return reg && appName ? OxaDocumentDataMgr::cast(reg->m_dict->at(appName)) : nullptr;
}

void OxaDocumentDataMgrDictionary::getMgrs(std::vector<OxaDocumentDataMgr*>& mgrs)
{
    OxaDocumentDataMgrDictionary* reg = instance();
    if (!reg)
        return;
    std::unique_ptr<KoRxDictionaryIterator> it(reg->m_dict->newIterator());
    // Entries that are not managers fail the cast and are skipped.
    for (; it && !it->done(); it->next())
        if (OxaDocumentDataMgr* mgr = OxaDocumentDataMgr::cast(it->object()))
            mgrs.push_back(mgr);
}
