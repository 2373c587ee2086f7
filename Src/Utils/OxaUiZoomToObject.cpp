/*
 * Measures objects by streaming them through a display configuration into an extents collector,
 * then turns the box into two corner points and passes them to the ZOOM command. Objects seen
 * through block references are streamed under the combined transform of their path. What is pushed
 * on the stream is popped by a guard object. The command either runs at once or is queued on the
 * command line, in which case the view changes only after the call has returned.
 */
#include "Utils/OxaUiZoomToObject.h"

#include "KoResbuf.h"
#include "OxaBaseServices.h"
#include "OxaBaseUcs.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDispRepMgr.h"
#include "OxaIdAndBlockRefPathContainer.h"
#include "OxaRmCString.h"
#include "OxaStreamExtent.h"
#include "Utils/OxaSysVarState.h"
#include "Utils/OxauDocuments.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbViewport.h"
#include "ed/KoEdCommandLine.h"
#include "ed/jig/KoEdView.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

bool sameExtents(const KoGeExtents3d& a, const KoGeExtents3d& b)
{
    if (a.isValid() != b.isValid())
        return false;
    if (!a.isValid())
        return true;
    const double tol = KoGeContext::gTol.equalPoint();
    for (unsigned i = 0; i < 3; ++i)
        if (std::fabs(a.minPoint()[i] - b.minPoint()[i]) > tol || std::fabs(a.maxPoint()[i] - b.maxPoint()[i]) > tol)
            return false;
    return true;
}

// Twelve decimals and a point as decimal separator whatever the locale: the corners must read
// back as points, also for small objects.
OxaRmCString pointText(const KoGePoint3d& p)
{
    std::wstring text;
    for (unsigned i = 0; i < 3; ++i) {
        // Room for the longest case: a sign, 309 digits, the point and 12 decimals make 323
        // characters, so the conversion of a finite value cannot run out of space.
        char digits[400];
        const auto done = std::to_chars(digits, digits + sizeof digits, p[i], std::chars_format::fixed, 12);
        if (i)
            text += L',';
        text.append(digits, done.ptr);
    }
    return OxaRmCString(text.c_str());
}

// Takes what was pushed on the stream off again, also when streaming throws.
struct PopOnExit {
    OxaStreamKova& stream;
    // A member pointer lets one guard serve both view parameters and transforms. Create it right
    // after the push it undoes.
    void (OxaStreamKova::*pop)();
    ~PopOnExit() { (stream.*pop)(); }
};

} // namespace

OxaUiZoomToObject::OxaUiZoomToObject(KoDbDatabase* db) : m_viewConfigId(defaultViewConfig(db)) {}

KoDbObjectId OxaUiZoomToObject::defaultViewConfig(KoDbDatabase* db) const
{
    OxaBaseServices* base = OxaBaseServices::service();
    OxaDispRepMgr* mgr = base && db ? base->dispRepMgr(db) : nullptr;
    return mgr ? mgr->viewConfigIdForCurrentVport() : KoDbObjectId();
}

// No current viewport, or one that cannot be opened, counts as not locked.
bool OxaUiZoomToObject::viewportLocked() const
{
    const KoDbObjectId id = koedGetCurViewportObjectId();
    if (!id.isValid())
        return false;
    KoDbObjectPointer<KoDbViewport> vp(id, KoDb::kForRead);
    return vp.openStatus() == Kova::eOk && vp->isLocked();
}

Kova::ErrorStatus OxaUiZoomToObject::zoomTo(const KoDbObjectIdArray& ids)
{
    OxaIdAndBlockRefPathContainer objects;
    for (const KoDbObjectId& id : ids)
        objects.append(id);
    return zoomTo(objects);
}

Kova::ErrorStatus OxaUiZoomToObject::zoomTo(const OxaIdAndBlockRefPathContainer& objects)
{
    if (objects.isEmpty())
        return Kova::eInvalidInput;
    if (viewportLocked())
        return static_cast<Kova::ErrorStatus>(320);
    // A null configuration from construction is looked up again in the working database, and the
    // result is kept for later calls.
    if (!m_viewConfigId.isValid()) {
        KoDbHostApplicationServices* host = kodbHostApplicationServices();
        m_viewConfigId = defaultViewConfig(host ? host->workingDatabase() : nullptr);
    }
    OxaStreamExtent stream(m_viewConfigId.database());
    if (!calculate(stream, objects))
        return static_cast<Kova::ErrorStatus>(30);

    // ZOOM reads its points in the current UCS, while the extents are in world coordinates.
    KoGePoint3d low = Oxa::wcsToUcs(stream.extents().minPoint());
    KoGePoint3d high = Oxa::wcsToUcs(stream.extents().maxPoint());
    // Both corners move away from the middle by the factor: with 1.1, a side from 0 to 10 has its
    // middle at 5 and becomes -0.5 to 10.5.
    const KoGePoint3d mid = low + (high - low) * 0.5;
    low = mid + (low - mid) * m_zoomFactor;
    high = mid + (high - mid) * m_zoomFactor;
    const OxaRmCString first = pointText(low);
    const OxaRmCString second = pointText(high);

    if (m_useCommandLine) {
        // The queued ZOOM runs after this call: the echo is switched off and back in the queue
        // around it, not here.
        int echo = 1;
        // When the variable cannot be read there is no value to put back, so the echo is then left
        // alone.
        const bool readEcho = Oxau::getSysVar(L"CMDECHO", echo) == Kova::eOk;
        const OxaRmCString echoBack(std::to_wstring(echo).c_str());
        if (readEcho)
            for (const wchar_t* text : {L"CMDECHO", L"0"})
                Oxau::stuffKovaCmdLine(OxaRmCString(text), true, false);
        for (const wchar_t* text : {L"_.zoom", L"_Window", first.GetString(), second.GetString()})
            Oxau::stuffKovaCmdLine(OxaRmCString(text), true, false);
        if (readEcho)
            for (const wchar_t* text : {L"CMDECHO", echoBack.GetString()})
                Oxau::stuffKovaCmdLine(OxaRmCString(text), true, false);
    } else {
        // Here the command has run before the end of this scope, so the old value can come back
        // there.
        OxaSysVarState<int> echo(L"CMDECHO", 0);
        // The command and its answers go in one call: the host runs a command as soon as it is
        // named, reading the rest of the call as its input.
        resbuf* list = koutBuildList(KoRt::kStr, L"_.zoom", KoRt::kStr, L"_Window", KoRt::kStr, first.GetString(),
                                     KoRt::kStr, second.GetString(), 0);
        if (list) {
            koedCmd(list);
            koutRelRb(list);
        }
    }
    return Kova::eOk;
}

// Success is told from a change of the box: an object lying wholly within the extents already in
// the stream gives false.
bool OxaUiZoomToObject::calculate(OxaStreamExtent& stream, const OxaIdAndBlockRefPathContainer& objects) const
{
    const KoGeExtents3d before = stream.extents();
    // An object that throws as it is drawn leaves neither the configuration open nor its view
    // parameters on the stream.
    KoDbObjectPointer<OxaDbDispRepConfig> config(m_viewConfigId, KoDb::kForRead);
    if (config.openStatus() == Kova::eOk) {
        stream.pushViewParams(config.object());
        // Declared after config, so it is destroyed first: the parameters leave the stream while
        // the configuration is still open.
        const PopOnExit pop{stream, &OxaStreamKova::popViewParams};
        for (int i = 0; i < objects.length(); ++i) {
            KoDbObjectId id;
            KoDbObjectIdArray path;
            if (objects.getAt(i, id, path) != Kova::eOk)
                continue;
            if (path.isEmpty())
                extents(stream, id);
            else
                extents(stream, id, path);
        }
    }
    return !sameExtents(before, stream.extents());
}

void OxaUiZoomToObject::extents(OxaStreamExtent& stream, const KoDbObjectId& id) const
{
    KoDbObjectPointer<KoDbEntity> entity(id, KoDb::kForRead);
    if (entity.openStatus() == Kova::eOk)
        stream.stream(entity.object(), true);
}

void OxaUiZoomToObject::extents(OxaStreamExtent& stream, const KoDbObjectId& id, const KoDbObjectIdArray& path) const
{
    KoGeMatrix3d xform;
    calcXform(path, xform);
    stream.pushXform(xform);
    const PopOnExit pop{stream, &OxaStreamKova::popXform};
    extents(stream, id);
}

// With the outermost reference on the left, the innermost acts first. For an outer shift by 10 and
// an inner scale of 2, x = 1 becomes 2 and then 12; the reverse order would give 22. A reference
// that cannot be opened is left out of the product.
void OxaUiZoomToObject::calcXform(const KoDbObjectIdArray& path, KoGeMatrix3d& xform) const
{
    for (const KoDbObjectId& id : path) {
        KoDbObjectPointer<KoDbBlockReference> ref(id, KoDb::kForRead);
        if (ref.openStatus() == Kova::eOk)
            xform = xform * ref->blockTransform();
    }
}
