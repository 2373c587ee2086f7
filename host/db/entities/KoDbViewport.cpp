#include "db/entities/KoDbViewport.h"

#include "KoText.h"
#include "../KoDbInternal.h"
#include "db/KoDbAnnotationScale.h"

#include "KoDbEntityFiling.h"
#include "KoDbEntityGeom.h"
#include "KoDbEntityList.h"
#include "KoResbuf.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbExtents.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbRegAppTable.h"
#include "gi/KoGiWorldDraw.h"

#include <atomic>
#include <algorithm>
#include <cmath>
#include <memory>

KORX_DEFINE_CREATABLE(KoDbViewport, KoDbEntity, L"VIEWPORT", L"Morvik")

namespace {
bool positive(double v)
{
    return v > 0 && std::isfinite(v);
}
} // namespace

KoGePoint3d KoDbViewport::centerPoint() const
{
    assertReadEnabled();
    return m_center;
}

Kova::ErrorStatus KoDbViewport::setCenterPoint(const KoGePoint3d& p)
{
    assertWriteEnabled();
    m_center = p;
    return Kova::eOk;
}

double KoDbViewport::width() const
{
    assertReadEnabled();
    return m_width;
}

Kova::ErrorStatus KoDbViewport::setWidth(double w)
{
    if (!(w >= 0) || !std::isfinite(w))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_width = w;
    return Kova::eOk;
}

double KoDbViewport::height() const
{
    assertReadEnabled();
    return m_height;
}

Kova::ErrorStatus KoDbViewport::setHeight(double h)
{
    if (!(h >= 0) || !std::isfinite(h))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_height = h;
    return Kova::eOk;
}

KoGePoint2d KoDbViewport::viewCenter() const
{
    assertReadEnabled();
    return m_viewCenter;
}

Kova::ErrorStatus KoDbViewport::setViewCenter(const KoGePoint2d& p)
{
    assertWriteEnabled();
    m_viewCenter = p;
    return Kova::eOk;
}

KoGePoint3d KoDbViewport::viewTarget() const
{
    assertReadEnabled();
    return m_viewTarget;
}

Kova::ErrorStatus KoDbViewport::setViewTarget(const KoGePoint3d& p)
{
    assertWriteEnabled();
    m_viewTarget = p;
    return Kova::eOk;
}

KoGeVector3d KoDbViewport::viewDirection() const
{
    assertReadEnabled();
    return m_viewDirection;
}

Kova::ErrorStatus KoDbViewport::setViewDirection(const KoGeVector3d& d)
{
    if (d.length() < 1e-12)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_viewDirection = d;
    return Kova::eOk;
}

double KoDbViewport::viewHeight() const
{
    assertReadEnabled();
    return m_viewHeight;
}

Kova::ErrorStatus KoDbViewport::setViewHeight(double h)
{
    if (!positive(h))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_viewHeight = h;
    return Kova::eOk;
}

double KoDbViewport::twistAngle() const
{
    assertReadEnabled();
    return m_twist;
}

Kova::ErrorStatus KoDbViewport::setTwistAngle(double a)
{
    if (!std::isfinite(a))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_twist = kohost::ent::angleIn2Pi(a);
    return Kova::eOk;
}

double KoDbViewport::lensLength() const
{
    assertReadEnabled();
    return m_lens;
}

Kova::ErrorStatus KoDbViewport::setLensLength(double mm)
{
    if (!positive(mm))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_lens = mm;
    return Kova::eOk;
}

double KoDbViewport::frontClipDistance() const
{
    assertReadEnabled();
    return m_frontClip;
}

Kova::ErrorStatus KoDbViewport::setFrontClipDistance(double d)
{
    assertWriteEnabled();
    m_frontClip = d;
    return Kova::eOk;
}

double KoDbViewport::backClipDistance() const
{
    assertReadEnabled();
    return m_backClip;
}

Kova::ErrorStatus KoDbViewport::setBackClipDistance(double d)
{
    assertWriteEnabled();
    m_backClip = d;
    return Kova::eOk;
}

double KoDbViewport::customScale() const
{
    assertReadEnabled();
    return m_height / m_viewHeight;
}

Kova::ErrorStatus KoDbViewport::setCustomScale(double s)
{
    if (!positive(s) || !positive(m_height))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_viewHeight = m_height / s;
    return Kova::eOk;
}

void KoDbViewport::setFlag(std::int32_t bit, bool on)
{
    m_flags = on ? (m_flags | bit) : (m_flags & ~bit);
}

bool KoDbViewport::isOn() const
{
    assertReadEnabled();
    return !(m_flags & kOff);
}

Kova::ErrorStatus KoDbViewport::setOn()
{
    assertWriteEnabled();
    setFlag(kOff, false);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbViewport::setOff()
{
    assertWriteEnabled();
    setFlag(kOff, true);
    return Kova::eOk;
}

bool KoDbViewport::isPerspectiveOn() const
{
    assertReadEnabled();
    return m_flags & kPerspective;
}

Kova::ErrorStatus KoDbViewport::setPerspectiveOn(bool on)
{
    assertWriteEnabled();
    setFlag(kPerspective, on);
    return Kova::eOk;
}

bool KoDbViewport::isLocked() const
{
    assertReadEnabled();
    return m_flags & kLocked;
}

Kova::ErrorStatus KoDbViewport::setLocked(bool on)
{
    assertWriteEnabled();
    setFlag(kLocked, on);
    return Kova::eOk;
}

std::int16_t KoDbViewport::number() const
{
    assertReadEnabled();
    return isOn() ? positionInLayout(true) : -1;
}

std::int16_t KoDbViewport::positionInLayout(bool onOnly) const
{
    if (objectId().isNull())
        return -1;
    // Counted over the layout's viewports, in its order.
    KoDbObjectPointer<KoDbBlockTableRecord> layout(ownerId(), KoDb::kForRead);
    if (layout.openStatus() != Kova::eOk || !layout->isLayout())
        return -1;
    KoDbBlockTableRecordIterator* raw = nullptr;
    if (layout->newIterator(raw) != Kova::eOk)
        return -1;
    std::unique_ptr<KoDbBlockTableRecordIterator> it(raw);
    std::int16_t n = 0;
    for (; !it->done(); it->step()) {
        KoDbObjectId id;
        it->getEntityId(id);
        if (id == objectId())
            return static_cast<std::int16_t>(n + 1);
        if (id.objectClass() != desc())
            continue;
        if (!onOnly) {
            ++n;
            continue;
        }
        KoDbObjectPointer<KoDbViewport> other(id, KoDb::kForRead);
        if (other.openStatus() == Kova::eOk && other->isOn())
            ++n;
    }
    return -1;
}

KoDbObjectId KoDbViewport::visualStyle() const
{
    assertReadEnabled();
    return m_visualStyle;
}

Kova::ErrorStatus KoDbViewport::setVisualStyle(const KoDbObjectId& id)
{
    assertWriteEnabled();
    m_visualStyle = id;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbViewport::freezeLayersInViewport(const KoDbObjectIdArray& layerIds)
{
    for (const KoDbObjectId& id : layerIds)
        if (id.isNull())
            return Kova::eNullObjectId;
    assertWriteEnabled();
    for (const KoDbObjectId& id : layerIds)
        if (std::find(m_frozen.begin(), m_frozen.end(), id) == m_frozen.end())
            m_frozen.push_back(id);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbViewport::thawLayersInViewport(const KoDbObjectIdArray& layerIds)
{
    assertWriteEnabled();
    for (const KoDbObjectId& id : layerIds)
        m_frozen.erase(std::remove(m_frozen.begin(), m_frozen.end(), id), m_frozen.end());
    return Kova::eOk;
}

Kova::ErrorStatus KoDbViewport::thawAllLayersInViewport()
{
    assertWriteEnabled();
    m_frozen.clear();
    return Kova::eOk;
}

bool KoDbViewport::isLayerFrozenInViewport(const KoDbObjectId& layerId) const
{
    assertReadEnabled();
    return std::find(m_frozen.begin(), m_frozen.end(), layerId) != m_frozen.end();
}

Kova::ErrorStatus KoDbViewport::getFrozenLayerList(KoDbObjectIdArray& layerIds) const
{
    assertReadEnabled();
    layerIds.setLogicalLength(0);
    for (const KoDbObjectId& id : m_frozen)
        layerIds.append(id);
    return Kova::eOk;
}

namespace {

// The drawing's scale of that name; null when it lists none.
KoDbAnnotationScale* listedScale(const KoDbDatabase* db, const std::wstring& name)
{
    if (!db || name.empty())
        return nullptr;
    for (const KoDbAnnotationScale& s : kodbAnnotationScales(db)) {
        std::wstring n;
        s.getName(n);
        if (kohost::equalsNoCase(n, name))
            return new KoDbAnnotationScale(s);
    }
    return nullptr;
}

} // namespace

KoDbAnnotationScale* KoDbViewport::annotationScale() const
{
    assertReadEnabled();
    return listedScale(database(), m_annotationScale);
}

Kova::ErrorStatus KoDbViewport::setAnnotationScale(const KoDbAnnotationScale* scale)
{
    std::wstring name;
    if (scale) {
        scale->getName(name);
        std::unique_ptr<KoDbAnnotationScale> listed(listedScale(database(), name));
        if (!listed)
            return Kova::eInvalidInput;
    }
    assertWriteEnabled();
    if (m_annotationScale != name)
        noteAnnotationScaleChange();
    m_annotationScale = name;
    return Kova::eOk;
}

// Viewports holding a scale change not taken yet, in any drawing: read by every close.
std::atomic<long> kohost::viewportScaleChangesWaiting{0};

KoDbViewport::~KoDbViewport()
{
    if (m_annotationScaleChanged)
        kohost::viewportScaleChangesWaiting.fetch_sub(1, std::memory_order_relaxed);
}

void KoDbViewport::noteAnnotationScaleChange()
{
    if (!m_annotationScaleChanged) {
        m_annotationScaleChanged = true;
        kohost::viewportScaleChangesWaiting.fetch_add(1, std::memory_order_relaxed);
    }
}

bool KoDbViewport::takeAnnotationScaleChange()
{
    if (!m_annotationScaleChanged)
        return false;
    m_annotationScaleChanged = false;
    kohost::viewportScaleChangesWaiting.fetch_sub(1, std::memory_order_relaxed);
    return true;
}


template <class Io> void KoDbViewport::fileFields(Io& io)
{
    io(m_center);
    io(m_width);
    io(m_height);
    io(m_viewCenter);
    io(m_viewTarget);
    io(m_viewDirection);
    io(m_viewHeight);
    io(m_twist);
    io(m_lens);
    io(m_frontClip);
    io(m_backClip);
    io(m_flags);
    io.check(m_viewHeight > 0 && m_lens > 0);
    io(kohost::ent::KoSoftPointer{m_visualStyle});
    kohost::ent::fileVector(io, m_frozen, 1,
                            [](Io& f, KoDbObjectId& id) { f(kohost::ent::KoSoftPointer{id}); });
    const std::wstring scaleBefore = m_annotationScale;
    io(m_annotationScale);
    // An undo or redo that gives the viewport another scale changes it as setting it does.
    if (Io::reading && io.filer()->filerType() == KoDb::kUndoFiler && scaleBefore != m_annotationScale)
        noteAnnotationScaleChange();
}

KOHOST_DWG_FILING(KoDbViewport, KoDbEntity)

Kova::ErrorStatus KoDbViewport::dxfOutFields(KoDbDxfFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbEntity::dxfOutFields(f); es != Kova::eOk)
        return es;
    kohost::ent::dxfPoint(f, 10, m_center);
    kohost::ent::dxfReal(f, 40, m_width);
    kohost::ent::dxfReal(f, 41, m_height);
    // Status is the number (0: off); the id names the viewport whether it is on or not.
    const std::int16_t n = number(), id = positionInLayout(false);
    kohost::ent::dxfInt16(f, 68, n > 0 ? n : 0);
    kohost::ent::dxfInt16(f, 69, id > 0 ? id : 0);
    kohost::ent::dxfPoint2d(f, 12, m_viewCenter);
    kohost::ent::dxfVector(f, 16, m_viewDirection);
    kohost::ent::dxfPoint(f, 17, m_viewTarget);
    kohost::ent::dxfReal(f, 42, m_lens);
    kohost::ent::dxfReal(f, 43, m_frontClip);
    kohost::ent::dxfReal(f, 44, m_backClip);
    kohost::ent::dxfReal(f, 45, m_viewHeight);
    kohost::ent::dxfReal(f, 51, m_twist * 180.0 / kohost::ent::kPi);
    for (const KoDbObjectId& id : m_frozen)
        kohost::ent::dxfHandle(f, 331, id);
    kohost::ent::dxfInt32(f, 90, m_flags);
    return Kova::eOk;
}

bool KoDbViewport::worldDraw(KoGiWorldDraw* wd)
{
    // The frame; what it shows is drawn by the view it stands for.
    double hw = m_width / 2, hh = m_height / 2;
    KoGePoint3d pts[5] = {m_center + KoGeVector3d(-hw, -hh, 0), m_center + KoGeVector3d(hw, -hh, 0),
                          m_center + KoGeVector3d(hw, hh, 0), m_center + KoGeVector3d(-hw, hh, 0),
                          m_center + KoGeVector3d(-hw, -hh, 0)};
    wd->geometry().polyline(5, pts);
    return true;
}

Kova::ErrorStatus KoDbViewport::transformBy(const KoGeMatrix3d& m)
{
    // A frame stays axis-aligned in its layout: only moves and uniform scales
    // about the paper plane apply.
    KoGeVector3d x = m * KoGeVector3d(1, 0, 0), y = m * KoGeVector3d(0, 1, 0);
    double s = x.length();
    if (std::fabs(x.y) > 1e-9 * s || std::fabs(x.z) > 1e-9 * s || std::fabs(y.x) > 1e-9 * s ||
        std::fabs(y.z) > 1e-9 * s || std::fabs(y.y - s) > 1e-9 * s || x.x <= 0)
        return Kova::eNotApplicable;
    assertWriteEnabled();
    m_center = m * m_center;
    m_width *= s;
    m_height *= s;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbViewport::getGeomExtents(KoDbExtents& ext) const
{
    assertReadEnabled();
    ext.addPoint(m_center + KoGeVector3d(-m_width / 2, -m_height / 2, 0));
    ext.addPoint(m_center + KoGeVector3d(m_width / 2, m_height / 2, 0));
    return Kova::eOk;
}

void KoDbViewport::list() const
{
    KoDbEntity::list();
    kohost::ent::listPoint(L"center point,", m_center);
    kohost::ent::listf(L"   width %.4f\n   height %.4f\n   status %ls\n   scale %.6f\n   frozen layers %d\n",
                       m_width, m_height, isOn() ? L"On" : L"Off", customScale(),
                       static_cast<int>(m_frozen.size()));
}

namespace {

// The application must be registered before its data is written.
Kova::ErrorStatus ensureRegApp(KoDbDatabase* db, const wchar_t* name)
{
    KoDbRegAppTable* t = nullptr;
    if (Kova::ErrorStatus es = db->getRegAppTable(t, KoDb::kForRead); es != Kova::eOk)
        return es;
    Kova::ErrorStatus es = Kova::eOk;
    if (!t->has(name)) {
        es = t->upgradeOpen();
        if (es == Kova::eOk) {
            auto* rec = new KoDbRegAppTableRecord();
            rec->setName(name);
            KoDbObjectId id;
            es = t->add(id, rec);
            if (es == Kova::eOk)
                rec->close();
            else
                delete rec;
        }
    }
    t->close();
    return es;
}

struct RbChain {
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    ~RbChain() { koutRelRb(head); }
    resbuf* add(int type)
    {
        resbuf* rb = koutNewRb(type);
        (tail ? tail->rbnext : head) = rb;
        tail = rb;
        return rb;
    }
    void text(int type, const wchar_t* s) { add(type)->resval.rstring = koutNewString(s); }
    void real(double v) { add(1040)->resval.rreal = v; }
    void point(const KoGePoint3d& p)
    {
        resbuf* rb = add(1010);
        rb->resval.rpoint[0] = p.x;
        rb->resval.rpoint[1] = p.y;
        rb->resval.rpoint[2] = p.z;
    }
    void shortInt(int v) { add(1070)->resval.rint = static_cast<short>(v); }
};

} // namespace

Kova::ErrorStatus KoDbViewport::subClose()
{
    if (!database() || !isWriteEnabled() || !(isModified() || isNewObject()))
        return KoDbEntity::subClose();
    if (Kova::ErrorStatus es = ensureRegApp(database(), kViewDataApp); es != Kova::eOk)
        return es;
    RbChain c;
    c.text(1001, kViewDataApp);
    c.text(1000, L"MVIEW");
    c.text(1002, L"{");
    c.shortInt(16);
    c.point(m_viewTarget);
    c.point(KoGePoint3d(m_viewDirection.x, m_viewDirection.y, m_viewDirection.z));
    c.real(m_twist * 180.0 / kohost::ent::kPi); // degrees, as the DXF view twist
    c.real(m_viewHeight);
    c.real(m_viewCenter.x);
    c.real(m_viewCenter.y);
    c.real(m_lens);
    c.real(m_frontClip);
    c.real(m_backClip);
    c.shortInt((m_flags & kPerspective) ? 1 : 0);
    c.text(1002, L"{");
    for (const KoDbObjectId& id : m_frozen) {
        KoDbObjectPointer<KoDbLayerTableRecord> layer(id, KoDb::kForRead);
        if (layer.openStatus() == Kova::eOk)
            c.text(1003, layer->name().c_str());
    }
    c.text(1002, L"}");
    c.text(1002, L"}");
    if (Kova::ErrorStatus es = setXData(c.head); es != Kova::eOk)
        return es;
    return KoDbEntity::subClose();
}
