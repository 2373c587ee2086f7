/*
 * Runs a drag: the jig's sampler asks for a point, distance, angle or string again and again, and
 * the entity is redrawn as the answers change. drag() owns the loop, and the acquire functions
 * share one reader that takes a single usable input per call. Two flags link them: m_read says
 * that the sampler asked for input, m_final that the input was an answer and not a mere cursor
 * move. A counter in the host area tells other code that a drag is running.
 */
#include "ed/jig/KoEdJig.h"

#include "KoHost.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdInputParser.h"
#include "ed/KoEdIo.h"
#include "ed/KoEdSysVars.h"
#include "ed/jig/KoEdView.h"
#include "ed/jig/KoGiTransientManager.h"
#include "ed/select/KoEdInputPointManager.h"
#include "kodb.h"

#include <cmath>

namespace kohost {

namespace {
struct JigArea : KoHostArea {
    // A count and not a flag, so a drag started inside another one does not end the outer one's
    // state.
    int dragging = 0;
};
} // namespace

bool isDragging()
{
    JigArea* a = KoHost::exists() ? KoHost::instance().findArea<JigArea>() : nullptr;
    return a && a->dragging > 0;
}

} // namespace kohost

using kohost::KoEdInputParser;

KoEdJig::KoEdJig() = default;

// Normally drag() has erased the graphics already; they are still shown here if a sampler threw.
// The transient manager must let go of the drawable before m_drawable frees it.
KoEdJig::~KoEdJig()
{
    if (m_shown && kohost::KoHost::exists() && !kohost::KoHost::shuttingDown())
        kogiGetTransientManager()->eraseTransient(m_drawable.get(), KoArray<int>());
}

// This default reads no input, so drag() on a jig that does not override it ends at once with
// kCancel.
KoEdJig::DragStatus KoEdJig::sampler()
{
    return kNoChange;
}
bool KoEdJig::update()
{
    return false;
}
// With this default, redraw() and append() have nothing to work on and return early.
KoDbEntity* KoEdJig::entity() const
{
    return nullptr;
}
KoDbDimDataPtrArray* KoEdJig::dimData(double)
{
    return nullptr;
}
Kova::ErrorStatus KoEdJig::setDimValue(const KoDbDimData*, double)
{
    return Kova::eInvalidInput;
}

KoEdJig::DragStatus KoEdJig::drag()
{
    kohost::JigArea& area = kohost::KoHost::instance().area<kohost::JigArea>();
    ++area.dragging;
    m_dragging = true;
    // Over for the host however it ends, a sampler's throw included: a drag left counted would
    // keep what waits for the end of drags waiting for good. The graphics go with the jig.
    struct Ending {
        KoEdJig& jig;
        kohost::JigArea& area;
        ~Ending()
        {
            jig.m_dragging = false;
            --area.dragging;
        }
    } ending{*this, area};
    // Makes the first acquire of this drag show the prompt; later cursor moves pass an empty one.
    m_prompted = false;
    DragStatus result = kCancel;
    for (;;) {
        m_final = false;
        m_read = false;
        DragStatus st = sampler();
        if (!m_read) { // a sampler that acquires nothing would never end; its own answer ends the drag
            // kNormal and kNoChange are no answer when nothing was read, so the result stays
            // kCancel.
            if (st != kNormal && st != kNoChange)
                result = st;
            break;
        }
        // The graphics follow only when the sampler reports a change and update() confirms it.
        if (st == kNormal && update())
            redraw();
        if (st == kNormal || st == kNoChange) {
            // A cursor move comes back with m_final false and goes round again; a typed point has
            // it true and ends the drag. The final answer ends it with kNormal even if the sampler
            // returned kNoChange.
            if (m_final) {
                result = kNormal;
                break;
            }
            continue;
        }
        // Cancel, null, keyword and other statuses end the drag as they are, whether or not the
        // input was final.
        result = st;
        break;
    }
    if (m_shown) {
        kogiGetTransientManager()->eraseTransient(m_drawable.get(), KoArray<int>());
        m_shown = false;
    }
    return result;
}

void KoEdJig::redraw()
{
    KoDbEntity* e = entity();
    if (!e)
        return;
    if (!m_drawable)
        m_drawable = std::make_unique<kohost::KoEdEntityDrawable>();
    // Set on every redraw, since entity() may return a different object each time, while the
    // drawable itself is kept.
    m_drawable->setEntity(e);
    KoGiTransientManager* tm = kogiGetTransientManager();
    if (m_shown)
        tm->updateTransient(m_drawable.get(), KoArray<int>());
    else
        m_shown = tm->addTransient(m_drawable.get(), kKoGiDirectShortTerm, 0, KoArray<int>());
}

// An entity that already has a valid id is refused, as it is in a database already. After a null
// result the entity is still the jig's; after success it belongs to the database and is closed
// here.
KoDbObjectId KoEdJig::append()
{
    KoDbEntity* e = entity();
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    if (!e || !db || e->objectId().isValid())
        return KoDbObjectId();
    KoDbObjectPointer<KoDbBlockTableRecord> space(db->currentSpaceId(), KoDb::kForWrite);
    if (space.openStatus() != Kova::eOk)
        return KoDbObjectId();
    KoDbObjectId id;
    if (space->appendKoDbEntity(id, e) != Kova::eOk)
        return KoDbObjectId();
    e->close();
    return id;
}

KoEdJig::DragStatus KoEdJig::acquirePoint(KoGePoint3d& point)
{
    return acquire(Want::kPoint, nullptr, &point, nullptr, nullptr);
}
KoEdJig::DragStatus KoEdJig::acquirePoint(KoGePoint3d& point, const KoGePoint3d& basePoint)
{
    return acquire(Want::kPoint, &basePoint, &point, nullptr, nullptr);
}
KoEdJig::DragStatus KoEdJig::acquireDist(double& distance)
{
    return acquire(Want::kDist, nullptr, nullptr, &distance, nullptr);
}
KoEdJig::DragStatus KoEdJig::acquireDist(double& distance, const KoGePoint3d& basePoint)
{
    return acquire(Want::kDist, &basePoint, nullptr, &distance, nullptr);
}
KoEdJig::DragStatus KoEdJig::acquireAngle(double& angle)
{
    return acquire(Want::kAngle, nullptr, nullptr, &angle, nullptr);
}
KoEdJig::DragStatus KoEdJig::acquireAngle(double& angle, const KoGePoint3d& basePoint)
{
    return acquire(Want::kAngle, &basePoint, nullptr, &angle, nullptr);
}
KoEdJig::DragStatus KoEdJig::acquireString(std::wstring& text)
{
    return acquire(Want::kString, nullptr, nullptr, nullptr, &text);
}

// Want decides which output is used: point for kPoint, value for kDist and kAngle, text for
// kString; the wrappers above pass null for the rest. Typed points and cursor moves are parsed in
// user coordinates and converted, so points reach the caller in world coordinates. Refused answers
// and events of no interest stay in the loop.
KoEdJig::DragStatus KoEdJig::acquire(Want want, const KoGePoint3d* base, KoGePoint3d* point, double* value,
                                     std::wstring* text)
{
    const KoEdInputParser parser(m_keywords);
    const KoGeMatrix3d toWorld = kohost::ucsToWorld();
    const KoGeMatrix3d toUcs = toWorld.inverse();
    double last[3];
    kohost::lastPointUcs(last);
    // Distances and angles rubber-band from the base point, else from the last point.
    KoGePoint3d from = base ? *base : toWorld * KoGePoint3d(last[0], last[1], last[2]);
    const double elevation = kohost::sysvarReal(L"ELEVATION", 0.0);

    auto fromPoint = [&](const KoGePoint3d& wcs) {
        if (point)
            *point = wcs;
        // The distance is measured in space between world points: from 0,0,0 to 3,4,0 is 5.
        if (want == Want::kDist && value)
            *value = wcs.distanceTo(from);
        if (want == Want::kAngle && value) {
            // The angle lies in the XY plane of the user coordinate system, so both points are
            // converted back and z is ignored. atan2 gives -pi to pi, and negative results are
            // turned into the range up to 2 pi: straight down is -pi/2 and becomes 3 pi/2.
            KoGePoint3d a = toUcs * from, b = toUcs * wcs;
            double ang = std::atan2(b.y - a.y, b.x - a.x);
            *value = ang < 0 ? ang + 2 * M_PI : ang;
        }
    };

    kohost::KoEdOwnRequest own;
    for (;;) {
        std::wstring prompt = m_prompted ? std::wstring() : m_prompt;
        m_prompted = true;
        // Set before the read, so a read that fails still counts as asked for and drag() takes the
        // kCancel from it.
        m_read = true;
        KoEdInputParser::Line l;
        if (!kohost::readRequestLine(prompt, parser, l, &m_prompt)) {
            m_final = true;
            return kCancel;
        }
        switch (l.kind) {
        case KoEdInputParser::Kind::kEmpty:
            if (m_controls & kNullResponseAccepted) {
                m_final = true;
                return kNull;
            }
            kohost::hostWrite(L"\nAn answer is required.\n");
            // Clearing this after a refused answer makes the next pass show the prompt again.
            m_prompted = false;
            continue;
        case KoEdInputParser::Kind::kCancel:
            kohost::markCommandCancelled();
            m_final = true;
            return kCancel;
        case KoEdInputParser::Kind::kKeyword:
            m_final = true;
            // Keyword statuses follow each other from kKW1, so keyword index 2 gives kKW1 + 2.
            return static_cast<DragStatus>(kKW1 + l.keyword);
        case KoEdInputParser::Kind::kEvent: {
            if (l.event.name == L"modeless") {
                m_final = true;
                return kModeless;
            }
            double p[3];
            if (l.event.name != L"move" || !KoEdInputParser::parsePoint(l.event.args, last, elevation, p))
                continue; // other events do not answer a drag
            KoGePoint3d wcs = toWorld * KoGePoint3d(p[0], p[1], p[2]);
            kohost::cursorMoved(wcs);
            // A cursor move has no text to offer, so it is reported as no change and the drag goes
            // on without update().
            if (want == Want::kString)
                return kNoChange;
            fromPoint(wcs);
            // m_final stays false, which is what makes drag() sample again after a move.
            return kNormal;
        }
        case KoEdInputParser::Kind::kText:
            break;
        }
        // A typed answer.
        bool ok = false;
        if (want == Want::kString) {
            *text = l.text;
            // A typed number is tried before a point. For a distance from 0,0, typing 5 gives 5
            // directly, while typing the point 3,4 falls through to fromPoint() and also gives 5.
            ok = true;
        } else if ((want == Want::kDist && KoEdInputParser::parseDistance(l.text, *value)) ||
                   (want == Want::kAngle && KoEdInputParser::parseAngle(l.text, *value))) {
            ok = true;
        } else {
            double p[3];
            if (KoEdInputParser::parsePoint(l.text, last, elevation, p)) {
                fromPoint(toWorld * KoGePoint3d(p[0], p[1], p[2]));
                // p is stored as parsed, in user coordinates, the same system in which last was
                // read. A point that merely answers a distance or angle leaves LASTPOINT alone.
                if (want == Want::kPoint && !(m_controls & kDontUpdateLastPoint))
                    kohost::setSysvarPoint(L"LASTPOINT", p);
                ok = true;
            }
        }
        // The limits cover typed distances, also those measured to a typed point; a cursor move
        // has returned before this.
        if (ok && value && want == Want::kDist) {
            if ((m_controls & kNoZeroResponseAccepted) && *value == 0.0) {
                kohost::hostWrite(L"\nThe value must not be zero.\n");
                m_prompted = false;
                continue;
            }
            if ((m_controls & kNoNegativeResponseAccepted) && *value < 0.0) {
                kohost::hostWrite(L"\nThe value must be positive.\n");
                m_prompted = false;
                continue;
            }
        }
        if (ok) {
            m_final = true;
            return kNormal;
        }
        // Reached only by text that parsed as nothing wanted. It is kept unchanged in m_other, and
        // the caller learns of it through kOther.
        if (m_controls & kAcceptOtherInputString) {
            m_other = l.text;
            m_final = true;
            return kOther;
        }
        kohost::hostWrite(want == Want::kPoint  ? L"\nA point is required.\n"
                          : want == Want::kDist ? L"\nA distance or a point is required.\n"
                                                : L"\nAn angle or a point is required.\n");
        m_prompted = false;
    }
}
