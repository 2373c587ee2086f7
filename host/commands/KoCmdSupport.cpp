/*
 * Holds the helpers the commands share: asking the user for values, finding the drawing and space
 * to work in, adding and erasing entities, and turning results into text. The ask functions pass
 * their result codes through askResult, so a command sees a value, an empty reply or a stop.
 * Points cross between world and user coordinates in toUcs and fromUcs, which lets the commands
 * keep to world coordinates. Commands call currentDrawing first, as it reports a missing drawing
 * itself, and drawingSpaceId then picks the block that new objects go into.
 */
#include "KoCmdSupport.h"

#include "ap/KoApDocManager.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLayout.h"
#include "db/KoDbObjectPointer.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdIo.h"
#include "ed/KoEdUnits.h"
#include "ed/jig/KoEdView.h"
#include "ed/select/KoEdSelection.h"
#include "gi/KoGiRecorder.h"

#include "KoText.h"
#include "win/KoWinFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace kohost {

// Every code other than a value or an empty reply becomes kStop, errors as well as a cancel, so a
// caller that leaves on kStop covers them all.
KoAsk askResult(int rc)
{
    if (rc == KoRes::kNorm)
        return KoAsk::kValue;
    return rc == KoRes::kNone ? KoAsk::kNone : KoAsk::kStop;
}

// Reads at most what the buffer of 4096 characters holds. A reply that comes back as an empty
// string is reported as kNone, so callers see Enter in one form; out has been set to empty in that
// case, while the early return leaves it untouched.
KoAsk askText(const std::wstring& prompt, std::wstring& out, bool spaces)
{
    std::vector<wchar_t> buf(4096);
    KoAsk a = askResult(koedGetString(spaces ? 1 : 0, prompt.c_str(), buf.data(), buf.size()));
    if (a != KoAsk::kValue)
        return a;
    out = buf.data();
    return out.empty() ? KoAsk::kNone : KoAsk::kValue;
}

void toUcs(const KoGePoint3d& world, kods_point out)
{
    // transformBy changes the point it is called on, so it works on a copy and the caller's point
    // stays as it was.
    KoGePoint3d u = KoGePoint3d(world).transformBy(ucsToWorld().inverse());
    out[0] = u.x, out[1] = u.y, out[2] = u.z;
}

KoGePoint3d fromUcs(const kods_point user) { return KoGePoint3d(user[0], user[1], user[2]).transformBy(ucsToWorld()); }

// Base and result are world points; the conversion to user coordinates and back happens here. out
// is written only for kValue, so a caller's preset survives Enter or a stop.
KoAsk askPoint(const std::wstring& prompt, KoGePoint3d& out, const KoGePoint3d* base)
{
    kods_point b{}, r{};
    if (base)
        toUcs(*base, b);
    KoAsk a = askResult(koedGetPoint(base ? b : nullptr, prompt.c_str(), r));
    if (a == KoAsk::kValue)
        out = fromUcs(r);
    return a;
}

KoAsk askDistance(const std::wstring& prompt, double& out, const KoGePoint3d* base, int initBits, const double* def)
{
    kods_point b{};
    if (base)
        toUcs(*base, b);
    // With a default, Enter has to get through, so the bit that forbids an empty reply is taken
    // out of initBits. With a default of 5, Enter comes back as kNone, out becomes 5 and the
    // caller sees kValue.
    koedInitGet(def ? initBits & ~KoRsg::kNoNull : initBits, nullptr);
    double v = 0;
    KoAsk a = askResult(koedGetDist(base ? b : nullptr, prompt.c_str(), &v));
    if (a == KoAsk::kNone && def) {
        out = *def;
        return KoAsk::kValue;
    }
    if (a == KoAsk::kValue)
        out = v;
    return a;
}

KoAsk askKeyword(const std::wstring& prompt, const std::wstring& keywords, std::wstring& out)
{
    // The keywords apply to the next input call, so nothing may be asked between this line and
    // koedGetKword. On Enter out stays as it was, and the caller supplies the default named in its
    // prompt.
    koedInitGet(0, keywords.c_str());
    wchar_t buf[512] = {};
    KoAsk a = askResult(koedGetKword(prompt.c_str(), buf, 512));
    if (a == KoAsk::kValue)
        out = buf;
    return a;
}

// Takes over the selection set: it is freed here, and the caller must not use or free it
// afterwards. Entries that no longer lead to an object id are left out, and n stays 0 if the
// length cannot be read.
std::vector<KoDbObjectId> takeSelectionIds(kods_name ss)
{
    std::vector<KoDbObjectId> ids;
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

// Tells the user when there is no drawing, so callers just return on null without a message of
// their own.
KoDbDatabase* currentDrawing()
{
    KoApDocument* doc = curDoc();
    if (!doc || !doc->database()) {
        hostWrite(L"\nNo drawing is open.\n");
        return nullptr;
    }
    return doc->database();
}

KoDbObjectId drawingSpaceId(KoDbDatabase* db)
{
    // In a layout, a floating viewport made current (CVPORT 2 and up) draws into the model.
    if (!db->tilemode() && currentViewportNumber() > 1)
        return db->modelSpaceId();
    return db->currentSpaceId();
}

// Takes ownership of ent whatever happens: it is deleted on failure and closed once the database
// has it. The caller must not touch the pointer afterwards and goes on with the returned id, which
// is null on failure.
KoDbObjectId appendToCurrentSpace(KoDbEntity* ent)
{
    KoDbDatabase* db = currentDrawing();
    if (!db) {
        delete ent;
        return KoDbObjectId();
    }
    ent->setDatabaseDefaults(db);
    KoDbObjectPointer<KoDbBlockTableRecord> space(drawingSpaceId(db), KoDb::kForWrite);
    Kova::ErrorStatus es = space.openStatus();
    KoDbObjectId id;
    if (es == Kova::eOk)
        es = space->appendKoDbEntity(id, ent);
    if (es != Kova::eOk) {
        delete ent;
        reportFailure(L"The object could not be added", es);
        return KoDbObjectId();
    }
    ent->close();
    return id;
}

KoGeExtents3d shownExtents(KoDbDatabase* db, KoDbObjectId space, const KoGiViewFrame& view, int vpNumber)
{
    // Measures by drawing the entities into a recorder with the given view, so the result covers
    // what that view draws. A space that cannot be opened gives extents that were never set.
    KoGiRecorder recorder(kKoGiStandardDisplay, db);
    recorder.setView(view, static_cast<std::uint16_t>(vpNumber));
    KoDbObjectPointer<KoDbBlockTableRecord> block(space, KoDb::kForRead);
    if (block.openStatus() != Kova::eOk)
        return KoGeExtents3d();
    for (KoDbObjectId id : block->entityIds()) {
        if (id.isErased())
            continue;
        KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
        if (ent.openStatus() != Kova::eOk || !ent->isVisible())
            continue;
        KoDbObjectPointer<KoDbLayerTableRecord> layer(ent->layerId(), KoDb::kForRead);
        // Objects on layers that are off or frozen do not count. If the layer record cannot be
        // opened, the object is still drawn.
        if (layer.openStatus() == Kova::eOk && (layer->isOff() || layer->isFrozen()))
            continue;
        recorder.draw(ent.object());
    }
    return extentsOf(recorder.recording());
}

void writeLayoutNames(KoDbDatabase* db)
{
    std::wstring list = L"\nLayouts:";
    for (const std::wstring& n : kodbLayoutManager()->layoutNames(db))
        list += L" \"" + n + L"\"";
    hostWrite(list + L"\n");
}

Kova::ErrorStatus eraseObject(KoDbObjectId id)
{
    KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForWrite);
    if (ent.openStatus() != Kova::eOk)
        return ent.openStatus();
    return ent->erase();
}

// Completes a typed path. With fallback "/jobs/plan-A.png" and extension ".png", "out/" becomes
// "out/plan-A.png", "sheet" becomes "sheet.png" and "sheet.pdf" stays as typed.
std::wstring outputFilePath(const std::wstring& typed, const std::wstring& fallback, const wchar_t* extension)
{
    namespace fs = std::filesystem;
    const fs::path given(nativePathUtf8(typed.c_str()));
    // A closing slash of either kind marks a folder, so the file name comes from the fallback,
    // with the extension added if that name has none.
    if (!typed.empty() && (typed.back() == L'/' || typed.back() == L'\\')) {
        fs::path name = fs::path(nativePathUtf8(fallback.c_str())).filename();
        if (name.extension().empty())
            name += toUtf8(extension);
        return fromUtf8((given / name).string());
    }
    return given.extension().empty() ? typed + extension : typed;
}

void reportFailure(const std::wstring& what, Kova::ErrorStatus es)
{
    hostWrite(L"\n" + what + L": " + Kova::statusName(es) + L"\n");
}

void seenBox(const KoGeExtents3d& ext, const KoGiViewFrame& view, KoGePoint3d& centre, double& w, double& h)
{
    const KoGePoint3d lo = ext.minPoint(), hi = ext.maxPoint();
    const KoGeMatrix3d toEye = view.worldToEye();
    // The limits start inside out, so the first corner sets all four of them.
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (int k = 0; k < 8; ++k) {
        // The three bits of k choose high or low on each axis, which runs through all eight
        // corners: k = 5 takes the high x, low y and high z. All are needed, since a turned view
        // can have any of them outermost.
        KoGePoint3d p((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
        p.transformBy(toEye);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    w = x1 - x0, h = y1 - y0;
    centre.set((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
}

std::wstring lengthText(double v)
{
    wchar_t buf[128];
    // The two -1 values ask for the drawing's current unit format and precision instead of fixed
    // ones; angleText does the same for angles.
    kodbRToS(v, -1, -1, buf, 128);
    return buf;
}

std::wstring angleText(double radians)
{
    wchar_t buf[128];
    kodbAngToS(radians, -1, -1, buf, 128);
    return buf;
}

} // namespace kohost
