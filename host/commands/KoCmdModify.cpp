#include "KoCmdModify.h"

#include "KoCmdSupport.h"
#include "KoResbuf.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"
#include "db/KoDbExtents.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbLine.h"
#include "ed/KoEdIo.h"
#include "ed/select/KoEdSelection.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGeTol.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kohost {

namespace {

struct Window {
    KoGePoint3d lo, hi;
    bool holds(const KoGePoint3d& p) const { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
};

std::vector<KoDbObjectId> crossing(const KoGePoint3d& a, const KoGePoint3d& b)
{
    std::vector<KoDbObjectId> ids;
    kods_point p1, p2;
    toUcs(a, p1);
    toUcs(b, p2);
    kods_name ss{};
    if (koedSSGet(L"_C", p1, p2, nullptr, ss) != KoRes::kNorm)
        return ids;
    std::int32_t n = 0;
    koedSSLength(ss, &n);
    for (std::int32_t i = 0; i < n; ++i) {
        kods_name en{};
        KoDbObjectId id;
        if (koedSSName(ss, i, en) == KoRes::kNorm && kodbGetObjectId(id, en) == Kova::eOk)
            ids.push_back(id);
    }
    koedSSFree(ss);
    return ids;
}

} // namespace

void cmdStretch()
{
    if (!currentDrawing())
        return;
    KoGePoint3d c1, c2, from, to;
    if (askPoint(L"\nSpecify first corner of the crossing window: ", c1) != KoAsk::kValue ||
        askPoint(L"\nSpecify opposite corner: ", c2, &c1) != KoAsk::kValue)
        return;
    const Window w{KoGePoint3d(std::min(c1.x, c2.x), std::min(c1.y, c2.y), 0),
                   KoGePoint3d(std::max(c1.x, c2.x), std::max(c1.y, c2.y), 0)};
    const std::vector<KoDbObjectId> ids = crossing(c1, c2);
    if (ids.empty()) {
        hostWrite(L"\nNothing found to stretch.\n");
        return;
    }
    if (askPoint(L"\nSpecify base point: ", from) != KoAsk::kValue ||
        askPoint(L"\nSpecify second point: ", to, &from) != KoAsk::kValue)
        return;
    const KoGeVector3d move = to - from;
    const KoGeMatrix3d shift = KoGeMatrix3d::translation(move);
    for (const KoDbObjectId& id : ids) {
        KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
        if (ent.openStatus() != Kova::eOk)
            continue;
        if (auto* line = KoDbLine::cast(ent.object())) {
            const bool s = w.holds(line->startPoint()), e = w.holds(line->endPoint());
            if (!s && !e)
                continue;
            if (ent->upgradeOpen() != Kova::eOk)
                continue;
            if (s && e) {
                line->transformBy(shift);
            } else if (s) {
                line->setStartPoint(line->startPoint() + move);
            } else {
                line->setEndPoint(line->endPoint() + move);
            }
            continue;
        }
        // Anything else moves when the window holds all of it.
        KoDbExtents ext;
        if (ent->getGeomExtents(ext) != Kova::eOk || !w.holds(ext.minPoint()) || !w.holds(ext.maxPoint()))
            continue;
        if (ent->upgradeOpen() == Kova::eOk)
            ent->transformBy(shift);
    }
}

void cmdBreak()
{
    if (!currentDrawing())
        return;
    kods_name en{};
    kods_point pick{};
    if (koedEntSel(L"\nSelect a line to break: ", en, pick) != KoRes::kNorm)
        return;
    KoDbObjectId id;
    if (kodbGetObjectId(id, en) != Kova::eOk)
        return;
    KoGePoint3d p1, p2;
    if (askPoint(L"\nSpecify first break point: ", p1) != KoAsk::kValue ||
        askPoint(L"\nSpecify second break point: ", p2, &p1) != KoAsk::kValue)
        return;
    KoDbObjectPointer<KoDbLine> line(id, KoDb::kForWrite);
    if (line.openStatus() != Kova::eOk) {
        hostWrite(L"\nOnly lines can be broken.\n");
        return;
    }
    const KoGePoint3d start = line->startPoint(), end = line->endPoint();
    KoGePoint3d a, b;
    line->getClosestPointTo(p1, a);
    line->getClosestPointTo(p2, b);
    double ta = 0, tb = 0;
    line->getParamAtPoint(a, ta);
    line->getParamAtPoint(b, tb);
    if (ta > tb) {
        std::swap(ta, tb);
        std::swap(a, b);
    }
    const double tol = KoGeContext::gTol.equalPoint();
    const bool atStart = a.distanceTo(start) <= tol, atEnd = b.distanceTo(end) <= tol;
    if (b.distanceTo(a) <= tol || (atStart && atEnd)) {
        hostWrite(L"\nThe break points take nothing out of the line.\n");
        return;
    }
    if (atStart) {
        line->setStartPoint(b);
        return;
    }
    if (atEnd) {
        line->setEndPoint(a);
        return;
    }
    // The line keeps the piece before the gap; the piece after it becomes a line of its own,
    // added once the line has changed.
    line->setEndPoint(a);
    const KoDbObjectId owner = line->ownerId();
    auto* rest = new KoDbLine(b, end);
    rest->setPropertiesFrom(line.object());
    line.close();
    KoDbObjectPointer<KoDbBlockTableRecord> block(owner, KoDb::kForWrite);
    if (block.openStatus() != Kova::eOk || block->appendKoDbEntity(rest) != Kova::eOk) {
        delete rest;
        return;
    }
    rest->close();
}

} // namespace kohost
