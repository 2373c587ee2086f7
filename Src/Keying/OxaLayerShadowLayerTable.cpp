/*
 * Holds CLayerInfo records under their upper-cased layer names, fills that map from the drawing
 * and writes the edits back. loadFromKova matches existing records by key, so pointers handed out
 * by Find survive a refresh, while clear destroys them. apply goes over the records in passes
 * until none is pending, then sets the freezes of the current viewport when the drawing is in a
 * layout. It raises m_busy meanwhile, and loadFromKova returns at once while that flag is up. The
 * map and the retired list own their records.
 */
#include "Keying/OxaLayerShadowLayerTable.h"

#include "Keying/CLayerInfo.h"
#include "Keying/KoOxaUkLayerComponentField.h"
#include "KoResbuf.h"
#include "Utils/OxauDialogs.h"
#include "Utils/OxauDocuments.h"
#include "Utils/OxauVariables.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbViewport.h"
#include "Keying/KoOxaUkLayerStandardsList.h"
#include "ap/KoApDocument.h"
#include "ed/KoEdViewports.h"
#include "ed/jig/KoEdView.h"

#include <memory>
#include <utility>

namespace {

constexpr unsigned int kNameTakenString = 11742;
constexpr unsigned int kBlockedString = 11735;
constexpr unsigned int kWarningFlags = 0x30;
constexpr int kFirstPending = 0x7FFFFFFE;

// The write lock an apply takes on its drawing's document unless it is held already. Given back
// in line, or by the destructor when a throw ends the apply: left, the document stayed locked.
class TakenWriteLock {
public:
    TakenWriteLock(KoApDocManager* docs, KoApDocument* doc)
    {
        // The members stay null when the document is write-locked already or the lock is refused,
        // so release gives back only a lock taken here.
        if (docs && doc && doc->myLockMode() != KoAp::kWrite &&
            docs->lockDocument(doc, KoAp::kWrite, nullptr, nullptr, true) == Kova::eOk) {
            m_docs = docs;
            m_doc = doc;
        }
    }
    ~TakenWriteLock()
    {
        try {
            release();
        } catch (...) {
            // Already leaving by an exception: the first one stands.
        }
    }
    TakenWriteLock(const TakenWriteLock&) = delete;
    TakenWriteLock& operator=(const TakenWriteLock&) = delete;
    void release()
    {
        // Emptying m_docs before the unlock makes a second call do nothing, so the destructor does
        // not unlock again after an in-line release.
        if (KoApDocManager* docs = std::exchange(m_docs, nullptr))
            docs->unlockDocument(m_doc);
    }

private:
    KoApDocManager* m_docs = nullptr;
    KoApDocument* m_doc = nullptr;
};

} // namespace

OxaLayerShadowLayerTable::OxaLayerShadowLayerTable(KoDbDatabase* db, KoOxaUkLayerStandardsList* standards)
    : m_standards(standards), m_db(db)
{
}

OxaLayerShadowLayerTable::~OxaLayerShadowLayerTable()
{
    clear();
}

// Layer names compare without case: "Walls" and "WALLS" both give the key "WALLS", and null gives
// the empty key.
OxaRmCString OxaLayerShadowLayerTable::key(const wchar_t* name)
{
    OxaRmCString k(name ? name : L"");
    k.MakeUpper();
    return k;
}

void OxaLayerShadowLayerTable::clear()
{
    for (auto& [k, record] : m_layers)
        delete record;
    m_layers.clear();
    for (CLayerInfo* record : m_retired)
        delete record;
    m_retired.clear();
}

void OxaLayerShadowLayerTable::reloadFromKova()
{
    clear();
    loadFromKova();
}

void OxaLayerShadowLayerTable::loadFromKova()
{
    // apply walks m_layers while this flag is set; a refresh then would swap the map away under
    // its loop.
    if (m_busy)
        return;
    LayerMap side;
    side.swap(m_layers);
    KoDbLayerTable* table = nullptr;
    if (m_db && m_db->getLayerTable(table, KoDb::kForRead) == Kova::eOk) {
        KoDbSymbolTableIterator* raw = nullptr;
        const Kova::ErrorStatus es = table->newIterator(raw);
        std::unique_ptr<KoDbSymbolTableIterator> it(raw);
        for (; es == Kova::eOk && it && !it->done(); it->step()) {
            KoDbSymbolTableRecord* rec = nullptr;
            if (it->getRecord(rec, KoDb::kForRead) != Kova::eOk)
                continue;
            auto* layer = KoDbLayerTableRecord::cast(rec);
            if (!layer) {
                rec->close();
                continue;
            }
            std::wstring name;
            layer->getName(name);
            const OxaRmCString k = key(name.c_str());
            CLayerInfo* record = nullptr;
            if (auto kept = side.find(k); kept != side.end()) {
                record = kept->second;
                side.erase(kept);
                record->setTable(this);
                record->setFrom(layer);
            } else {
                record = new CLayerInfo(m_db, layer, this);
            }
            // If two layers give the same key, the later record replaces the earlier, which is
            // destroyed here because the map no longer holds it.
            if (auto old = m_layers.find(k); old != m_layers.end()) {
                delete old->second;
                old->second = record;
            } else {
                m_layers.emplace(k, record);
            }
            layer->close();
        }
        table->close();
    }
    // Records not taken back from side matched no layer that could be read, and pointers to them
    // end here. When the layer table cannot be opened, that is all of them.
    for (auto& [k, record] : side)
        delete record;
    if (m_db && !m_db->tilemode())
        markViewportFreezes();
}

// Finds the paper space viewport whose number equals CVPORT and sets thisVP on the records of the
// layers its extended data lists. It only sets the state to true and resets no record.
void OxaLayerShadowLayerTable::markViewportFreezes()
{
    int current = 0;
    Oxau::getSysVar(L"CVPORT", current);
    KoDbBlockTableRecord* paper = nullptr;
    if (kodbOpenObject(paper, m_db->paperSpaceId(), KoDb::kForRead) != Kova::eOk)
        return;
    OxaCurrentDocumentScope switched(m_db);
    for (const KoDbObjectId& id : paper->entityIds()) {
        KoDbViewport* viewport = nullptr;
        if (id.isErased() || kodbOpenObject(viewport, id, KoDb::kForRead) != Kova::eOk)
            continue;
        if (viewport->number() == current) {
            resbuf* data = viewport->xData(KoDbViewport::kViewDataApp);
            int opened = 0;
            // Names count only after the second opening brace. For the items {, {, 1003 A, 1003 B,
            // } the braces bring opened to 2, A and B are marked, and the closing brace ends the
            // loop.
            for (const resbuf* rb = data; rb; rb = rb->rbnext) {
                if (rb->restype == 1002 && rb->resval.rstring && std::wstring(rb->resval.rstring) == L"{") {
                    ++opened;
                    continue;
                }
                if (opened == 2 && rb->restype == 1003) {
                    if (CLayerInfo* record = Find(rb->resval.rstring))
                        record->setThisVP(LAYERSTATE_TRUE);
                    continue;
                }
                if (opened == 2)
                    break;
            }
            koutRelRb(data);
        }
        viewport->close();
    }
    paper->close();
    switched.restore();
}

CLayerInfo* OxaLayerShadowLayerTable::Find(const wchar_t* name) const
{
    const auto it = m_layers.find(key(name));
    return it == m_layers.end() ? nullptr : it->second;
}

CLayerInfo* OxaLayerShadowLayerTable::addLayer(const wchar_t* name)
{
    const OxaRmCString k = key(name);
    if (m_layers.count(k)) {
        Oxau::taskDialog(oxalayer::moduleString(kNameTakenString), 0);
        return nullptr;
    }
    auto* record = new CLayerInfo(m_db, name, this);
    m_layers.emplace(k, record);
    return record;
}

// The key is taken from modName once, here; a later name change has to go through renameLayer, or
// Find would look under the wrong key.
void OxaLayerShadowLayerTable::addLayerInfo(CLayerInfo* record)
{
    if (!record)
        return;
    m_layers[key(record->modName())] = record;
}

void OxaLayerShadowLayerTable::removeLayer(const wchar_t* name)
{
    m_layers.erase(key(name));
}

bool OxaLayerShadowLayerTable::renameLayer(const wchar_t* oldName, const wchar_t* newName)
{
    const OxaRmCString oldKey = key(oldName);
    OxaRmCString newKey = key(newName);
    // Equal keys are let through so that a change of case alone, such as "walls" to "Walls", is
    // not refused because of the record's own entry.
    if (m_layers.count(newKey) && newKey != oldKey) {
        Oxau::taskDialog(oxalayer::moduleString(kNameTakenString), 0);
        return false;
    }
    const auto it = m_layers.find(oldKey);
    if (it == m_layers.end())
        return false;
    CLayerInfo* record = it->second;
    if (!record->setName(newName))
        return false;
    // setName may leave a different name from the one asked for, such as a shortened one, so the
    // key follows what the record now holds.
    if (record->modName().CompareNoCase(newName ? newName : L"") != 0)
        newKey = key(record->modName());
    // A shortened name that another record holds would lose that record from the mirror.
    if (newKey != oldKey && m_layers.count(newKey)) {
        record->CLayerStateInfo::setName(oldName);
        Oxau::taskDialog(oxalayer::moduleString(kNameTakenString), 0);
        return false;
    }
    // The erase comes first: with equal keys the reverse order would drop the record just stored.
    m_layers.erase(oldKey);
    m_layers[newKey] = record;
    return true;
}

bool OxaLayerShadowLayerTable::apply()
{
    m_busy = true;
    // A throw from the writes ends the apply as its end would: the flag stuck, no reload would
    // ever follow the drawing again.
    struct Idle {
        bool& busy;
        ~Idle() { busy = false; }
    } const idle{m_busy};
    OxaCurrentDocumentScope switched(m_db);
    KoDbObjectPointer<KoDbLayerTable> table;
    if (!m_db || table.open(m_db->layerTableId(), KoDb::kForRead) != Kova::eOk) {
        m_busy = false;
        switched.restore();
        return false;
    }
    TakenWriteLock lock(kodocManager(), Oxau::getDocument(m_db));
    KoOxaUkLayerStandardsList list(m_db);

    bool result = false;
    int previous = kFirstPending;
    // Passes go on only while the pending count falls, which bounds the loop. Counts of 3, 1, 0
    // end quietly; 3, 1, 1 show the warning and stop with one record still pending.
    for (;;) {
        int pending = 0;
        for (auto& [k, record] : m_layers) {
            const int r = record->apply(table.object(), &list);
            if (r == 1)
                result = true;
            else if (r == -1)
                ++pending;
        }
        if (pending == 0)
            break;
        if (pending >= previous) {
            Oxau::taskDialog(oxalayer::moduleString(kBlockedString), kWarningFlags);
            break;
        }
        previous = pending;
    }
    table.close();
    applyCurDwgLayerTableChanges();

    if (!m_db->tilemode()) {
        KoDbObjectIdArray freeze, thaw;
        KoDbLayerTable* again = nullptr;
        if (m_db->getLayerTable(again, KoDb::kForRead) == Kova::eOk) {
            for (auto& [k, record] : m_layers) {
                KoDbObjectId id;
                // Looking ids up by name after the writes also finds layers created by the passes
                // above; a record without a layer in the drawing is skipped.
                if (again->getAt(record->modName(), id) != Kova::eOk)
                    continue;
                (record->state().thisVP() == LAYERSTATE_TRUE ? freeze : thaw).append(id);
            }
            again->close();
            const KoDbObjectId viewport = koedGetCurViewportObjectId();
            // The thaw is attempted only after a successful freeze, and a failure of either makes
            // the result false even when layers were changed.
            if (koedVPLayer(viewport, freeze, 0) != KoRes::kNorm || koedVPLayer(viewport, thaw, 1) != KoRes::kNorm)
                result = false;
        } else {
            result = false;
        }
    }
    lock.release();
    switched.restore();
    m_busy = false;
    return result;
}

void OxaLayerShadowLayerTable::retireLayer(const wchar_t* name)
{
    const auto it = m_layers.find(key(name));
    if (it == m_layers.end())
        return;
    m_retired.push_back(it->second);
    m_layers.erase(it);
}

void OxaLayerShadowLayerTable::XItr::restart()
{
    if (m_table)
        m_at = m_table->m_layers.begin();
}

// The position moves on before the record is returned, so a caller may remove that record while
// iterating. After a clear or refresh of the table, restart has to come first.
CLayerInfo* OxaLayerShadowLayerTable::XItr::next()
{
    if (!m_table || m_at == m_table->m_layers.end())
        return nullptr;
    return (m_at++)->second;
}
