// AUDIT: what the host can check of a drawing's structure, and mend on request.
#include "KoCmdAudit.h"

#include "KoCmdSupport.h"
#include "KoHost.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"
#include "db/KoDbMemoryFiler.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbBlockReference.h"
#include "ed/KoEdIo.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace kohost {

namespace {

// Files an object only to see the ids it holds.
class KoAuditIds : public KoDbMemoryFiler {
public:
    explicit KoAuditIds(KoDbDatabase* db) : KoDbMemoryFiler(db, KoDb::kIdFiler) { useIdHooks(); }
    std::vector<std::pair<KoDbObjectId, IdKind>> ids;

protected:
    void noteIdWritten(const KoDbObjectId& id, IdKind kind) override
    {
        if (!id.isNull())
            ids.emplace_back(id, kind);
    }
};

std::wstring describe(KoDbObjectId id)
{
    std::wstring cls = id.objectClass() ? id.objectClass()->name() : L"object";
    return cls + L" " + id.handle().ascii();
}

Kova::ErrorStatus eraseId(KoDbObjectId id)
{
    KoDbObject* o = nullptr;
    Kova::ErrorStatus es = kodbOpenObject(o, id, KoDb::kForWrite);
    if (es != Kova::eOk)
        return es;
    es = o->erase();
    o->close();
    return es;
}

struct Walk {
    std::map<KoDbObjectId, std::vector<std::pair<KoDbObjectId, KoDbObjectId>>> refs; // block: (reference, its block)
    std::map<KoDbObjectId, int> state; // 1 on the path, 2 done
    std::vector<KoDbObjectId> path;
    std::vector<std::pair<KoDbObjectId, std::vector<KoDbObjectId>>> cycles; // closing reference, blocks
};

// Depth first with an explicit stack, so that deep nesting cannot overflow the call stack.
void findCycles(Walk& w, KoDbObjectId start)
{
    struct Frame {
        KoDbObjectId block;
        std::size_t next = 0;
    };
    std::vector<Frame> stack{{start}};
    w.state[start] = 1;
    w.path.push_back(start);
    while (!stack.empty()) {
        Frame& f = stack.back();
        const auto& edges = w.refs[f.block];
        if (f.next == edges.size()) {
            w.state[f.block] = 2;
            w.path.pop_back();
            stack.pop_back();
            continue;
        }
        auto [ref, target] = edges[f.next++];
        int s = w.state[target];
        if (s == 1) {
            auto from = std::find(w.path.begin(), w.path.end(), target);
            w.cycles.emplace_back(ref, std::vector<KoDbObjectId>(from, w.path.end()));
        } else if (s == 0) {
            w.state[target] = 1;
            w.path.push_back(target);
            stack.push_back({target});
        }
    }
}

std::wstring blockName(KoDbObjectId id)
{
    KoDbObjectPointer<KoDbBlockTableRecord> b(id, KoDb::kForRead);
    return b.openStatus() == Kova::eOk ? L"\"" + b->name() + L"\"" : describe(id);
}

} // namespace

KoAuditReport auditDrawing(KoDbDatabase* db, bool fix)
{
    KoAuditReport report;
    if (!db)
        return report;
    std::map<KoDbObjectId, std::set<KoDbObjectId>> listed; // owner: what it lists as its own
    std::vector<KoDbObjectId> live;
    std::set<KoDbObjectId> used; // what objects point to, other than their owners
    std::vector<std::pair<KoDbObjectId, KoDbObjectId>> dangling; // holder, id
    Walk walk;
    std::vector<KoDbObjectId> blocks;
    db->kohostForEachObject([&](KoDbObject* o) {
        const KoDbObjectId self = o->objectId();
        live.push_back(self);
        KoAuditIds c(db);
        o->dwgOutFields(&c);
        for (const auto& [id, kind] : c.ids) {
            if (!id.isValid()) {
                if (id != o->ownerId()) // a missing owner is a finding of its own
                    dangling.emplace_back(self, id);
            }
            else if (kind == KoDbMemoryFiler::kHardOwner || kind == KoDbMemoryFiler::kSoftOwner)
                listed[self].insert(id);
            else if (id != o->ownerId())
                used.insert(id);
        }
        if (const auto* btr = KoDbBlockTableRecord::cast(o)) {
            blocks.push_back(self);
            auto& mine = listed[self];
            auto& edges = walk.refs[self];
            for (KoDbObjectId id : btr->entityIds()) {
                mine.insert(id);
                if (id.isErased() || !id.objectClass() || !id.objectClass()->isDerivedFrom(KoDbBlockReference::desc()))
                    continue;
                KoDbObjectPointer<KoDbBlockReference> ref(id, KoDb::kForRead);
                if (ref.openStatus() == Kova::eOk && ref->blockTableRecord().isValid())
                    edges.emplace_back(id, ref->blockTableRecord());
            }
        }
    });

    auto found = [&](std::wstring text, bool mended) {
        if (mended) {
            text += L" (fixed)";
            ++report.fixed;
        }
        report.findings.push_back(std::move(text));
    };

    for (KoDbObjectId id : live) {
        if (id.isErased())
            continue; // a fix above took it
        KoDbObjectId owner;
        bool entity = false;
        {
            KoDbObjectPointer<KoDbObject> o(id, KoDb::kForRead);
            if (o.openStatus() != Kova::eOk)
                continue;
            owner = o->ownerId();
            entity = KoDbEntity::cast(o.object()) != nullptr;
        }
        std::wstring problem;
        if (owner.isNull()) {
            if (entity)
                problem = describe(id) + L" is in no block";
        } else if (!owner.isValid() || owner.isErased()) {
            problem = describe(id) + L" has a missing owner " + owner.handle().ascii();
        } else if (!listed[owner].count(id)) {
            problem = describe(id) + (entity ? L" is in no block: its owner " : L" is not listed by its owner ") +
                      describe(owner) + (entity ? L" does not list it" : L"");
        }
        // An entity out of every block is lost to the user anyway; a record or dictionary entry
        // others still use (a layer of entities) stays, as erasing it would take them with it.
        if (!problem.empty())
            found(problem, fix && (entity || !used.count(id)) && eraseId(id) == Kova::eOk);
    }

    for (const auto& [holder, id] : dangling) {
        // A reference to no block shows nothing and cannot be mended: it goes. Other holders keep
        // the id, as the object may need it again once what it names comes back.
        bool mended = false;
        if (fix && !holder.isErased() && holder.objectClass() &&
            holder.objectClass()->isDerivedFrom(KoDbBlockReference::desc())) {
            KoDbObjectPointer<KoDbBlockReference> ref(holder, KoDb::kForRead);
            bool noBlock = ref.openStatus() == Kova::eOk && ref->blockTableRecord() == id;
            ref.close();
            mended = noBlock && eraseId(holder) == Kova::eOk;
        }
        found(describe(holder) + L" holds an id that points nowhere (" + id.handle().ascii() + L")", mended);
    }

    for (KoDbObjectId b : blocks)
        if (!walk.state[b])
            findCycles(walk, b);
    for (const auto& [ref, chain] : walk.cycles) {
        std::wstring text = L"Block " + blockName(chain.front()) + L" refers to itself";
        if (chain.size() > 1) {
            text += L" through";
            const std::size_t shown = std::min<std::size_t>(chain.size(), 10);
            for (std::size_t i = 1; i < shown; ++i)
                text += L" " + blockName(chain[i]);
            if (shown < chain.size())
                text += L" and " + std::to_wstring(chain.size() - shown) + L" more";
        }
        text += L" (reference " + ref.handle().ascii() + L")";
        found(text, fix && eraseId(ref) == Kova::eOk);
    }
    return report;
}

void cmdAudit()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    std::wstring answer;
    KoAsk a = askKeyword(L"\nFix any errors detected? [Yes/No] <No>: ", L"Yes No", answer);
    if (a == KoAsk::kStop)
        return;
    const bool fix = a == KoAsk::kValue && answer == L"Yes";
    hostWrite(L"\nAuditing the drawing.\n");
    KoAuditReport r = auditDrawing(db, fix);
    for (const std::wstring& line : r.findings)
        hostWrite(line + L"\n");
    hostWrite(L"Total errors found " + std::to_wstring(r.findings.size()) + L", fixed " + std::to_wstring(r.fixed) +
              L".\n");
}

} // namespace kohost
