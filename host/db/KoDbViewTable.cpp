#include "db/KoDbViewTable.h"

#include "KoDbInternal.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"

KORX_DEFINE(KoDbAbstractViewTableRecord, KoDbSymbolTableRecord)
KODB_SYMBOL_TABLE_DEFINE(KoDbViewTable, KoDbViewTableRecord, KoDbViewTableIterator)
KORX_DEFINE_CREATABLE(KoDbViewTableRecord, KoDbAbstractViewTableRecord, L"VIEW", nullptr)

KoDbAbstractViewTableRecord::KoDbAbstractViewTableRecord() = default;
KoDbAbstractViewTableRecord::~KoDbAbstractViewTableRecord() = default;

KODB_SIMPLE_SETTER(KoDbAbstractViewTableRecord, setCenterPoint, m_center, const KoGePoint2d&)
KODB_SIMPLE_SETTER(KoDbAbstractViewTableRecord, setTarget, m_target, const KoGePoint3d&)
KODB_SIMPLE_SETTER(KoDbAbstractViewTableRecord, setViewTwist, m_twist, double)
KODB_SIMPLE_SETTER(KoDbAbstractViewTableRecord, setPerspectiveEnabled, m_perspective, bool)

Kova::ErrorStatus KoDbAbstractViewTableRecord::setHeight(double h)
{
    if (h <= 0)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_height = h;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbAbstractViewTableRecord::setWidth(double w)
{
    if (w <= 0)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_width = w;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbAbstractViewTableRecord::setViewDirection(const KoGeVector3d& v)
{
    if (v.x == 0 && v.y == 0 && v.z == 0)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_direction = v;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbAbstractViewTableRecord::setLensLength(double l)
{
    if (l <= 0)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_lens = l;
    return Kova::eOk;
}

KoDbObjectId KoDbAbstractViewTableRecord::visualStyle() const
{
    assertReadEnabled();
    return m_visualStyle;
}

Kova::ErrorStatus KoDbAbstractViewTableRecord::setVisualStyle(const KoDbObjectId& id)
{
    assertWriteEnabled();
    m_visualStyle = id;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbAbstractViewTableRecord::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbSymbolTableRecord::dwgOutFields(f))
        return es;
    f->writePoint2d(m_center);
    f->writeDouble(m_height);
    f->writeDouble(m_width);
    f->writeDouble(m_twist);
    f->writeDouble(m_lens);
    f->writePoint3d(m_target);
    f->writeVector3d(m_direction);
    f->writeBool(m_perspective);
    return f->writeSoftPointerId(m_visualStyle);
}

Kova::ErrorStatus KoDbAbstractViewTableRecord::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbSymbolTableRecord::dwgInFields(f))
        return es;
    KoGePoint2d c;
    double h = 1, w = 1, tw = 0, lens = 50;
    KoGePoint3d t;
    KoGeVector3d d;
    bool p = false;
    f->readPoint2d(&c);
    f->readDouble(&h);
    f->readDouble(&w);
    f->readDouble(&tw);
    f->readDouble(&lens);
    f->readPoint3d(&t);
    f->readVector3d(&d);
    f->readBool(&p);
    KoDbObjectId style;
    f->readSoftPointerId(&style);
    if (f->filerStatus() != Kova::eOk)
        return f->filerStatus();
    m_center = c, m_height = h, m_width = w, m_twist = tw, m_lens = lens, m_target = t, m_direction = d;
    m_perspective = p;
    m_visualStyle = style;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbAbstractViewTableRecord::dxfOutFields(KoDbDxfFiler* f) const
{
    KoDbSymbolTableRecord::dxfOutFields(f);
    f->writeDouble(40, m_height);
    f->writeDouble(41, m_width / m_height);
    f->writePoint2d(12, m_center);
    f->writeVector3d(16, m_direction);
    f->writePoint3d(17, m_target);
    f->writeDouble(42, m_lens);
    return f->writeDouble(51, m_twist);
}

KoDbViewTableRecord::KoDbViewTableRecord() = default;
KoDbViewTableRecord::~KoDbViewTableRecord() = default;
KODB_SIMPLE_SETTER(KoDbViewTableRecord, setIsPaperspaceView, m_paperspace, bool)

Kova::ErrorStatus KoDbViewTableRecord::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbAbstractViewTableRecord::dwgOutFields(f))
        return es;
    return f->writeBool(m_paperspace);
}

Kova::ErrorStatus KoDbViewTableRecord::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbAbstractViewTableRecord::dwgInFields(f))
        return es;
    bool ps = false;
    if (Kova::ErrorStatus es = f->readBool(&ps))
        return es;
    m_paperspace = ps;
    return Kova::eOk;
}
