#include "Prompt/OxaUiJigForPromptDynamic.h"

#include "OxaBaseUtils.h"
#include "OxaStreamKoGi.h"
#include "Prompt/OxaUiPrJigBase.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"
#include "gi/KoGiWorldDraw.h"

#include <memory>

namespace {

bool layerIsOff(const KoDbObjectId& id, bool& off)
{
    bool frozen = false, locked = false;
    return Oxa::getLayerState(id, off, frozen, locked, true);
}

} // namespace

void verifyLayer(OxaDbEntity* entity)
{
    if (!entity)
        return;
    bool off = false;
    if (!layerIsOff(entity->layerId(), off) || !off)
        return;
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    if (!db)
        return;
    const KoDbObjectId current = Oxa::getCurrentLayer(db);
    bool currentOff = true;
    if (current != entity->layerId() && layerIsOff(current, currentOff) && !currentOff) {
        entity->setLayer(current, true, false);
        return;
    }
    KoDbLayerTable* table = nullptr;
    if (db->getLayerTable(table, KoDb::kForRead) != Kova::eOk || !table)
        return;
    KoDbLayerTableIterator* raw = nullptr;
    table->newIterator(raw, true, true);
    std::unique_ptr<KoDbLayerTableIterator> it(raw);
    KoDbObjectId visible;
    for (; it && !it->done(); it->step(true, true)) {
        KoDbObjectId id;
        if (it->getRecordId(id) != Kova::eOk)
            continue;
        KoDbObjectPointer<KoDbLayerTableRecord> rec(id, KoDb::kForRead);
        if (rec.openStatus() == Kova::eOk && !rec->isErased() && !rec->isOff()) {
            visible = id;
            break;
        }
    }
    table->close();
    if (visible.isValid())
        entity->setLayer(visible, true, false);
}

OxaUiEntityForPromptDynamic::OxaUiEntityForPromptDynamic(OxaUiPrJigBase* owner) : m_owner(owner)
{
    setDatabaseDefaults();
    verifyLayer(this);
}

bool OxaUiEntityForPromptDynamic::worldDraw(KoGiWorldDraw* wd)
{
    if (!wd || wd->regenAbort())
        return true;
    const KoGiRegenType type = wd->regenType();
    if (type != kKoGiStandardDisplay && type != kKoGiHideOrShadeCommand && type != kKoGiShadedDisplay)
        return true;
    OxaStreamKoGi stream(kodbHostApplicationServices()->workingDatabase(), wd);
    const bool shaded = type != kKoGiStandardDisplay;
    if (shaded)
        stream.pushRenderMode(1);
    stream.pushEnt(this);
    draw(&stream);
    stream.popEnt();
    if (shaded)
        stream.popRenderMode();
    return true;
}

void OxaUiEntityForPromptDynamic::draw(OxaStreamKova* stream)
{
    if (m_owner)
        m_owner->onDraw(stream);
}

OxaUiJigForPromptDynamic::OxaUiJigForPromptDynamic(OxaUiPrJigBase* owner)
    : m_owner(owner), m_drawable(new OxaUiEntityForPromptDynamic(owner))
{
}

OxaUiJigForPromptDynamic::~OxaUiJigForPromptDynamic()
{
    delete m_drawable;
}

void OxaUiJigForPromptDynamic::setUserInputAcquirePoint(const KoGePoint3d& base)
{
    m_base = base;
    m_mode = kPointFromBase;
}

void OxaUiJigForPromptDynamic::setUserInputAcquireDistance(const KoGePoint3d& base)
{
    m_base = base;
    m_mode = kDistanceFromBase;
}

void OxaUiJigForPromptDynamic::setUserInputAcquireAngle(const KoGePoint3d& base)
{
    m_base = base;
    m_mode = kAngleFromBase;
}

KoEdJig::DragStatus OxaUiJigForPromptDynamic::sampler()
{
    KoEdJig::setUserInputControls(static_cast<UserInputControls>(m_controls));
    if (m_cursor != -1)
        setSpecialCursorType(static_cast<CursorType>(m_cursor));
    KoEdJig::setKeywordList(m_keywords);
    DragStatus st;
    switch (m_mode) {
    case kPoint: st = acquirePoint(m_point); break;
    case kPointFromBase: st = acquirePoint(m_point, m_base); break;
    case kDistance: st = acquireDist(m_distance); break;
    case kDistanceFromBase: st = acquireDist(m_distance, m_base); break;
    case kAngle: st = acquireAngle(m_angle); break;
    case kAngleFromBase: st = acquireAngle(m_angle, m_base); break;
    default: return kNoChange;
    }
    if (st != kNormal)
        return st;
    const bool unchanged = m_mode <= kPointFromBase   ? m_point.isEqualTo(m_lastPoint)
                           : m_mode <= kDistanceFromBase ? m_distance == m_lastDistance
                                                         : m_angle == m_lastAngle;
    if (unchanged)
        return kNoChange;
    std::int8_t veto = 0;
    if (m_owner)
        m_owner->onChange(veto);
    return veto ? kNoChange : kNormal;
}

bool OxaUiJigForPromptDynamic::update()
{
    m_lastDistance = m_distance;
    m_lastAngle = m_angle;
    m_lastPoint = m_point;
    if (m_owner)
        m_owner->onUpdate();
    return true;
}

KoDbEntity* OxaUiJigForPromptDynamic::entity() const
{
    return m_drawable;
}

KoDbDimDataPtrArray* OxaUiJigForPromptDynamic::dimData(double scale)
{
    return m_owner ? m_owner->dimData(scale) : nullptr;
}

Kova::ErrorStatus OxaUiJigForPromptDynamic::setDimValue(const KoDbDimData* dimData, double value)
{
    return m_owner ? m_owner->setDimValue(dimData, value) : Kova::eOk;
}

KoDbObjectId OxaUiJigForPromptDynamic::append()
{
    return KoDbObjectId();
}
