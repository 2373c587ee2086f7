/*
 * Presents the grips of an OxaDbEntity to the host's grip editing. getGripPoints has the grip
 * manager create them and wraps each in an OxaHostGrip. The host starts a drag with beginDrag,
 * feeds it cursor moves, typed values and dimension changes, and finishes with stretch to commit
 * or endDrag to stop. The wrapper leaves the drag's state to an OxaGripDrag and reports the stages
 * to the grip through dragStatus, holding no object open between calls.
 */
#include "OxaDbGripPointsPE.h"

#include "OxaBaseServices.h"
#include "OxaDbEntity.h"
#include "OxaGrip.h"
#include "OxaGripDrag.h"
#include "OxaGripManager.h"
#include "OxaPEAttachment.h"
#include "db/KoDbDimData.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbTransactionManager.h"
#include "db/entities/KoDbDimension.h"
#include "ed/KoEdCursor.h"
#include "ed/KoEdUnits.h"
#include "gi/KoGiWorldDraw.h"

#include <cmath>
#include <utility>

KORX_DEFINE(OxaDbGripPointsPE, KoDbGripPointsPE)

namespace {

std::wstring kindOf(const OxaGrip* grip)
{
    KoRxClass* cls = grip->isA();
    return cls && cls->name() ? cls->name() : L"OxaGrip";
}

std::wstring valueText(KoDbDimData* data)
{
    double v = 0;
    // A missing dimension or a failed measurement still yields a text, so the list of lines keeps
    // its entry.
    KoDbDimension* dim = data ? data->dimension() : nullptr;
    if (!dim || dim->measurement(v) != Kova::eOk)
        return L"?";
    wchar_t buf[64];
    const bool angular = KoDb2LineAngularDimension::cast(dim) || KoDb3PointAngularDimension::cast(dim);
    if (angular)
        kodbAngToS(v, -1, -1, buf, 64);
    else
        kodbRToS(v, -1, -1, buf, 64);
    return buf;
}

std::vector<std::wstring> linesOf(const KoArray<KoDbDimData*>& dims)
{
    std::vector<std::wstring> lines;
    for (int i = 0; i < dims.length(); ++i)
        if (dims[i] && !dims[i]->isInvisible())
            lines.push_back((dims[i]->isFocal() ? L"* " : L"  ") + valueText(dims[i]));
    return lines;
}

// One framework grip as the host edits it. The drag's hover and hot dimensions are the grip's
// first dimension set.
class OxaHostGrip : public KoEdGripData {
public:
    OxaHostGrip(const OxaRefPtr<OxaGrip>& grip, double pixelSize)
        : KoEdGripData(grip->basePoint(), kindOf(grip.get())), m_grip(grip),
          m_drag(grip.get(), grip->constraint(), grip->dimension(0), pixelSize), m_pixel(pixelSize)
    {
    }
    ~OxaHostGrip() override
    {
        // A wrapper destroyed in the middle of a drag counts as cancelled, so the grip still gets
        // its abort notice.
        if (m_drag.isDragging())
            endDrag(true);
    }

    std::wstring toolTip() override
    {
        const wchar_t* tip = m_grip->toolTip();
        // A null tip must not reach the std::wstring constructor, which requires a valid pointer.
        return tip ? tip : L"";
    }
    std::vector<std::wstring> hover() override { return linesOf(m_drag.hover()); }
    void endHover() override { m_drag.endHover(); }

    Kova::ErrorStatus beginDrag() override
    {
        // A click may be the grip's whole action (it answers that the grips are to be asked
        // again), a change to its object: the object is handed over open for write.
        KoDbObjectPointer<OxaDbEntity> entity(m_grip->entId(), KoDb::kForWrite);
        if (entity.openStatus() != Kova::eOk)
            return entity.openStatus();
        // Asked before kGripStart is sent: for both answers handled below no drag begins, so the
        // grip is owed no end or abort.
        const int answer = m_grip->hotGrip(entity.object());
        if (answer == KoDbGripOperations::eGetNewGripPoints)
            return Kova::eNotApplicable;
        if (answer == KoDbGripOperations::eFailure)
            return Kova::eInvalidInput;
        m_grip->dragStatus(entity.object(), KoDbGripOperations::kGripStart);
        m_drag.begin(m_point);
        return Kova::eOk;
    }
    KoGePoint3d drag(const KoGePoint3d& cursor) override
    {
        m_cursor = cursor;
        m_drag.move(cursor);
        // The host gets the grip's proposed point, which need not be the cursor's position.
        return m_grip->proposedPoint();
    }
    Kova::ErrorStatus typeValue(double value, KoGePoint3d& at) override
    {
        Kova::ErrorStatus es = Kova::eOk;
        {
            // A set value may change the object itself: it is handed over open for write, inside
            // a transaction so that a refusal leaves nothing half done.
            KoDbTransactionManager* tm = database() ? database()->transactionManager() : nullptr;
            // Aborted as well when the value throws.
            struct AbortOnThrow {
                // Null when there is no database or no transaction could be started; the value is
                // then still applied, but without a way to roll back.
                KoDbTransactionManager* tm;
                ~AbortOnThrow()
                {
                    if (!tm)
                        return;
                    try {
                        tm->abortTransaction();
                    } catch (...) {
                        // Leaving by an exception already: the first one stands.
                    }
                }
            } open{tm && tm->startTransaction() ? tm : nullptr};
            {
                // The inner block closes the object before the transaction is ended or aborted. If
                // it cannot be opened, the drag receives the value with a null object.
                KoDbObjectPointer<OxaDbEntity> entity(m_grip->entId(), KoDb::kForWrite);
                es = m_drag.typeValue(value, entity.openStatus() == Kova::eOk ? entity.object() : nullptr);
            }
            // Taking the pointer out disarms the guard, so its destructor does not abort a
            // transaction that is settled here.
            if (KoDbTransactionManager* inTransaction = std::exchange(open.tm, nullptr)) {
                if (es == Kova::eOk)
                    inTransaction->endTransaction();
                else
                    inTransaction->abortTransaction();
            }
        }
        // Filled on failure too, with whatever point the grip then proposes.
        at = m_grip->proposedPoint();
        return es;
    }
    bool valueIsAngle() override
    {
        // An editable focal dimension wins; failing that, the first editable one is taken. With
        // none the answer is false.
        const KoArray<KoDbDimData*>& hot = m_drag.hotDimensions();
        KoDbDimData* target = nullptr;
        for (int i = 0; i < hot.length() && !target; ++i)
            if (hot[i] && hot[i]->isEditable() && hot[i]->isFocal())
                target = hot[i];
        for (int i = 0; i < hot.length() && !target; ++i)
            if (hot[i] && hot[i]->isEditable())
                target = hot[i];
        KoDbDimension* dim = target ? target->dimension() : nullptr;
        return dim && (KoDb2LineAngularDimension::cast(dim) || KoDb3PointAngularDimension::cast(dim));
    }
    bool nextDimension() override
    {
        const KoArray<KoDbDimData*>& hot = m_drag.hotDimensions();
        std::vector<int> editable;
        int focal = -1;
        for (int i = 0; i < hot.length(); ++i) {
            if (!hot[i] || !hot[i]->isEditable())
                continue;
            if (hot[i]->isFocal())
                focal = static_cast<int>(editable.size());
            editable.push_back(i);
        }
        if (editable.size() < 2)
            return false;
        // focal is a position within editable, not within hot. With editable = {0, 2, 3} and
        // dimension 2 focal, focal is 1 and next is 3; one more step wraps round to 0. Without a
        // focal one, -1 + 1 selects the first.
        const int next = editable[(static_cast<size_t>(focal + 1)) % editable.size()];
        for (int i : editable) {
            KoDbDimData* d = hot[i];
            // Only the focal bit is changed; the other flags of the dimension are kept.
            const std::uint32_t flags = d->bitFlags() & ~std::uint32_t(KoDbDimData::kDimFocal);
            d->setBitFlags(i == next ? flags | KoDbDimData::kDimFocal : flags);
        }
        // The grip is told once the flags are set, so it sees the new focus. If the object cannot
        // be opened the focus has moved all the same, hence true.
        KoDbObjectPointer<OxaDbEntity> entity(m_grip->entId(), KoDb::kForRead);
        if (entity.openStatus() == Kova::eOk)
            m_grip->dragStatus(entity.object(), KoDbGripOperations::kDimFocusChanged);
        return true;
    }
    std::vector<std::wstring> dimensions() override { return linesOf(m_drag.hotDimensions()); }
    // A linear dimension as lines between its points and its value; any other shows its value
    // where its text stands.
    void drawDimensions(KoGiWorldDraw* wd) override
    {
        const KoArray<KoDbDimData*>& hot = m_drag.hotDimensions();
        // Scaled by the pixel size, so the text keeps a height of 12 pixels at the zoom the grip
        // was made for.
        const double height = 12 * m_pixel;
        const KoGeVector3d z(0, 0, 1);
        for (int i = 0; i < hot.length(); ++i) {
            KoDbDimension* dim = hot[i] && !hot[i]->isInvisible() ? hot[i]->dimension() : nullptr;
            if (!dim)
                continue;
            const std::wstring value = valueText(hot[i]);
            KoGePoint3d x1, x2, at;
            KoGeVector3d dir;
            if (auto* aligned = KoDbAlignedDimension::cast(dim)) {
                x1 = aligned->xLine1Point(), x2 = aligned->xLine2Point(), at = aligned->dimLinePoint();
                dir = x2 - x1;
            } else if (auto* rotated = KoDbRotatedDimension::cast(dim)) {
                x1 = rotated->xLine1Point(), x2 = rotated->xLine2Point(), at = rotated->dimLinePoint();
                dir = KoGeVector3d(std::cos(rotated->rotation()), std::sin(rotated->rotation()), 0);
            }
            // Besides the other kinds of dimension, this catches an aligned one whose two points
            // coincide, which could not be normalised below.
            if (dir.isZeroLength()) {
                wd->geometry().text(dim->textPosition(), z, KoGeVector3d(1, 0, 0), height, 1, 0, value.c_str());
                continue;
            }
            dir = dir.normal();
            // Drops both measured points onto the dimension line, which needs dir at unit length.
            // With x1 = (0,0), x2 = (10,4), at = (3,7) and dir = (1,0), a is (0,7) and b is
            // (10,7).
            const KoGePoint3d a = at + dir * (x1 - at).dotProduct(dir), b = at + dir * (x2 - at).dotProduct(dir);
            const KoGePoint3d lines[3][2] = {{x1, a}, {a, b}, {b, x2}};
            for (const auto& l : lines)
                wd->geometry().polyline(2, l);
            // Placed at the middle of the line and moved half a text height to the left of dir, so
            // that the line does not run through its base.
            wd->geometry().text(a + (b - a) * 0.5 + z.crossProduct(dir) * (height / 2), z, dir, height, 1, 0,
                                value.c_str());
        }
    }
    std::wstring badge() override
    {
        return koedGetSupplementalCursorBitmap() ? L"limit reached" : L"";
    }
    Kova::ErrorStatus stretch(KoDbEntity* entity, const KoGePoint3d& to) override
    {
        OxaDbEntity* object = OxaDbEntity::cast(entity);
        if (!object)
            return Kova::eWrongObjectType;
        // What the object took of typed values is done; only a cursor move since is left.
        const KoGeVector3d delta = to - (m_grip->basePoint() + m_drag.appliedOffset());
        // Read, like the offset above, before the drag is ended. When it is true, move is not
        // called at all.
        const bool done = m_drag.entityTookValue();
        // Ending the drag here keeps a later endDrag or the destructor from reporting an abort
        // after the commit.
        m_drag.end();
        m_grip->dragStatus(object, KoDbGripOperations::kGripEnd);
        return done ? Kova::eOk : m_grip->move(object, delta);
    }
    // Does nothing unless a drag is running, so it may follow stretch. Only a cancelled drag is
    // reported to the grip.
    void endDrag(bool cancelled) override
    {
        if (!m_drag.isDragging())
            return;
        m_drag.end();
        if (!cancelled)
            return;
        KoDbObjectPointer<OxaDbEntity> entity(m_grip->entId(), KoDb::kForRead);
        if (entity.openStatus() == Kova::eOk)
            m_grip->dragStatus(entity.object(), KoDbGripOperations::kGripAbort);
    }

private:
    KoDbDatabase* database() const { return m_grip->entId().database(); }

    // Declared before m_drag, which works with the raw grip pointer: members are destroyed in
    // reverse order, so this reference outlasts the drag.
    OxaRefPtr<OxaGrip> m_grip;
    OxaGripDrag m_drag;
    double m_pixel;
};

} // namespace

Kova::ErrorStatus OxaDbGripPointsPE::getGripPoints(const KoDbEntity* entity, double pixelSize, int gripSize,
                                                   const KoGeVector3d& viewDir,
                                                   std::vector<std::unique_ptr<KoEdGripData>>& grips) const
{
    const OxaDbEntity* object = OxaDbEntity::cast(entity);
    const OxaBaseServices* services = OxaBaseServices::service();
    const OxaGripManager* manager = services ? services->gripManager() : nullptr;
    // An entity of another class, or a missing manager, is no error: it simply adds no grips.
    if (!object || !manager)
        return Kova::eOk;
    OxaGripPointArray2 made;
    // The manager gets the grip size in drawing units: 10 pixels at 0.5 units each make 5. Its
    // status is returned after the loop, so grips made before a failure are still handed over.
    Kova::ErrorStatus es = manager->createGrips(object, gripSize * pixelSize, viewDir, made);
    for (int i = 0; i < made.length(); ++i)
        if (made.at(i))
            grips.push_back(std::make_unique<OxaHostGrip>(made.grips()[i], pixelSize));
    return es;
}

void OxaDbGripPointsPE::attach()
{
    OxaPEAttachment::attach<OxaDbGripPointsPE>(OxaDbEntity::desc(), KoDbGripPointsPE::desc());
}

void OxaDbGripPointsPE::detach()
{
    // Names the same pair of classes as attach, so that it removes exactly that registration.
    OxaPEAttachment::detach<OxaDbGripPointsPE>(OxaDbEntity::desc(), KoDbGripPointsPE::desc());
}
