#include "OxaBaseEventReactor.h"

#include "OxaAppStamp.h"
#include "OxaBaseServices.h"
#include "OxaDbRefRestoreMgr.h"
#include "OxaBaseUtils.h"
#include "OxaDbUtils.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbEntity.h"
#include "db/KoDbIdMapping.h"
#include "db/KoDbObjectPointer.h"

#include <algorithm>

void OxaBaseEventReactor::beginDeepClone(KoDbDatabase*, KoDbIdMapping& idMap)
{
    m_context = OxaDeepCloneContext{static_cast<int>(idMap.deepCloneContext())};
}

void OxaBaseEventReactor::abortDeepClone(KoDbIdMapping&) { m_context.reset(); }

void OxaBaseEventReactor::endDeepClone(KoDbIdMapping& idMap)
{
    m_context.reset();
    // What a WBLOCK cloned itself need not be carried along again.
    if (m_wblockSource && !m_carrying)
        for (const auto& [key, pair] : idMap.pairs())
            if (pair.isCloned())
                m_wblockCloned.insert(key);
    OxaAppStamp::noteClonedVersions(idMap);
}

void OxaBaseEventReactor::beginWblock(KoDbDatabase*, KoDbDatabase* pFrom)
{
    if (!m_carrying) {
        m_wblockSource = pFrom;
        m_wblockCloned.clear();
    }
    OxaBaseServices* base = OxaBaseServices::service();
    if (OxaDbRefRestoreMgr* restore = base ? base->restoreMgr() : nullptr) {
        restore->pushRestoreContext(kWblockRestoreContext);
        m_wblockContextPushed = true;
    }
}

void OxaBaseEventReactor::abortWblock(KoDbDatabase*)
{
    popWblockContext(false);
    if (!m_carrying) {
        m_wblockSource = nullptr;
        m_wblockCloned.clear();
    }
}

void OxaBaseEventReactor::endWblock(KoDbDatabase* pTo)
{
    popWblockContext(true);
    if (m_carrying)
        return;
    KoDbDatabase* from = m_wblockSource;
    m_wblockSource = nullptr;
    if (from && pTo && !m_importExport.empty())
        carryImportExportObjects(from, pTo);
}

void OxaBaseEventReactor::carryImportExportObjects(KoDbDatabase* from, KoDbDatabase* to)
{
    // Ended on every way out: a carry that a throw cuts short would leave every later WBLOCK
    // taken for part of it, carrying nothing along.
    struct Carrying {
        OxaBaseEventReactor& r;
        explicit Carrying(OxaBaseEventReactor& reactor) : r(reactor) { r.m_carrying = true; }
        Carrying(const Carrying&) = delete;
        Carrying& operator=(const Carrying&) = delete;
        ~Carrying()
        {
            r.m_carrying = false;
            r.m_wblockCloned.clear();
        }
    } carrying(*this);
    // Grouped by the dictionary that holds them, in the order they were given.
    std::vector<std::pair<KoDbObjectId, KoDbObjectIdArray>> groups;
    for (const OxaImportExportInfo& info : m_importExport)
        for (const KoDbObjectId& id : info.ids) {
            if (id.isNull() || id.isErased() || id.database() != from || m_wblockCloned.count(id))
                continue;
            KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForRead);
            if (obj.openStatus() != Kova::eOk || KoDbEntity::cast(obj.object()))
                continue;
            const KoDbObjectId owner = obj->ownerId();
            auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == owner; });
            if (it != groups.end())
                it->second.append(id);
            else
                groups.push_back({owner, KoDbObjectIdArray{id}});
        }
    for (auto& [owner, ids] : groups) {
        // Only dictionaries kept in the named-object dictionary have a counterpart by name.
        std::wstring key;
        KoDbObjectPointer<KoDbDictionary> nod(from->namedObjectsDictionaryId(), KoDb::kForRead);
        if (nod.openStatus() != Kova::eOk || nod->nameAt(owner, key) != Kova::eOk)
            continue;
        nod.close();
        KoDbObjectId target = Oxa::getRegularDictionaryId(to, key.c_str());
        if (target.isNull()) {
            KoDbObjectPointer<KoDbDictionary> source(owner, KoDb::kForRead);
            if (source.openStatus() != Kova::eOk)
                continue;
            target = Oxa::namedDictionaryId(to, key.c_str(), true, source->isA());
        }
        if (target.isNull())
            continue;
        KoDbIdMapping map;
        from->wblockCloneObjects(ids, target, map, KoDb::kDrcIgnore);
    }
}

void OxaBaseEventReactor::popWblockContext(bool restore)
{
    if (!m_wblockContextPushed)
        return;
    m_wblockContextPushed = false;
    // Whoever ended the command may have popped it already.
    OxaBaseServices* base = OxaBaseServices::service();
    OxaDbRefRestoreMgr* mgr = base ? base->restoreMgr() : nullptr;
    OxaDbRefRestoreContext* ctx = mgr ? mgr->restoreContext() : nullptr;
    if (ctx && ctx->type() == kWblockRestoreContext)
        mgr->popRestoreContext(restore);
}
