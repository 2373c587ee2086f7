#include "OxaStreamKoGi.h"

#include "OxaDbUtils.h"
#include "db/KoDbBlockNesting.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbEntity.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"
#include "gi/KoGiRecorder.h"
#include "gi/KoGiWorldDraw.h"

#include <vector>

OxaStreamKoGi::OxaStreamKoGi(KoDbDatabase* db, KoGiWorldDraw* worldDraw)
    : OxaStreamKoGi(db, worldDraw, worldDraw ? &worldDraw->geometry() : nullptr)
{
}

OxaStreamKoGi::OxaStreamKoGi(KoDbDatabase* db, KoGiCommonDraw* draw, KoGiGeometry* geometry)
    : OxaStreamKova(db), m_draw(geometry ? draw : nullptr), m_geometry(draw ? geometry : nullptr)
{
}

bool OxaStreamKoGi::forScreen() const
{
    if (!OxaStreamKova::forScreen())
        return false;
    KoGiContext* context = m_draw ? m_draw->context() : nullptr;
    return !(context && context->isPlotGeneration());
}

void OxaStreamKoGi::applyColor()
{
    KoGiSubEntityTraits& traits = m_draw->subEntityTraits();
    std::int16_t color = colorIndex();
    const KoDbObjectId layer = pushedLayer();
    if (m_resolveByLayer && color == 256) {
        KoDbObjectId layerId = layer.isNull() ? Oxa::getLayerId(properties().layer.c_str(), database()) : layer;
        KoDbObjectPointer<KoDbLayerTableRecord> rec(layerId, KoDb::kForRead);
        if (rec.openStatus() == Kova::eOk)
            color = rec->color().colorIndex();
    }
    traits.setColor(static_cast<std::uint16_t>(color));
    if (!layer.isNull())
        traits.setLayer(layer);
    if (!pushedLinetype().isNull())
        traits.setLineType(pushedLinetype());
}

void OxaStreamKoGi::streamXlineWcs(const KoGePoint3d& first, const KoGePoint3d& second)
{
    if (!m_draw || first.isEqualTo(second))
        return;
    applyColor();
    m_geometry->xline(first, second);
}

void OxaStreamKoGi::streamWcs(const KoGePoint3d* points, int count, bool closed, EntType, const KoGeVector3d*)
{
    if (!m_draw || !points || count < 2)
        return;
    applyColor();
    std::vector<KoGePoint3d> pts(points, points + count);
    if (closed)
        pts.push_back(points[0]);
    m_geometry->polyline(static_cast<std::uint32_t>(pts.size()), pts.data());
}

void OxaStreamKoGi::streamPolygonWcs(const KoGePoint3d* points, int count)
{
    if (!m_draw || !points || count < 3)
        return;
    applyColor();
    KoGiSubEntityTraits& traits = m_draw->subEntityTraits();
    const KoGiFillType fill = traits.fillType();
    traits.setFillType(kKoGiFillAlways);
    m_geometry->polygon(static_cast<std::uint32_t>(count), points);
    traits.setFillType(fill);
}

void OxaStreamKoGi::streamArcWcs(const KoGeCircArc3d& arc)
{
    if (!m_draw)
        return;
    applyColor();
    if (arc.isClosed())
        m_geometry->circle(arc.center(), arc.radius(), arc.normal());
    else {
        KoGeVector3d start = arc.refVec();
        start.rotateBy(arc.startAng(), arc.normal());
        m_geometry->circularArc(arc.center(), arc.radius(), arc.normal(), start,
                                arc.endAng() - arc.startAng());
    }
}

void OxaStreamKoGi::streamTextWcs(const KoGePoint3d& position, const KoGeVector3d& normal,
                                const KoGeVector3d& direction, double height, const std::wstring& string)
{
    if (!m_draw)
        return;
    applyColor();
    m_geometry->text(position, normal, direction, height, 1.0, 0.0, string.c_str());
}

void OxaStreamKoGi::streamBlockRefWcs(KoDbObjectId blockId, const KoGeMatrix3d& xform)
{
    if (!m_draw)
        return;
    // A block shown inside itself (a view block that holds a reference to its own multi-view
    // block, say) shows once; a nesting too deep shows no deeper.
    KoDbBlockNestingScope inside(blockId);
    if (!inside.entered())
        return;
    KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDb::kForRead);
    if (block.openStatus() != Kova::eOk)
        return;
    // The device places the block's contents; the stream's own transforms, which xform holds
    // already, are set aside meanwhile so that they are not applied a second time. The
    // contents choose what they show by the view as seen in the block's own coordinates.
    m_geometry->pushModelTransform(xform);
    streamBlockContents(*block.object(), xform, KoGeMatrix3d::kIdentity);
    m_geometry->popModelTransform();
}

void OxaStreamKoGi::streamEntity(KoDbEntity* entity)
{
    if (!m_draw)
        return;
    // The host draws a plain entity itself, nested in the one being drawn.
    if (auto* wd = dynamic_cast<KoGiWorldDraw*>(m_draw)) {
        m_geometry->pushModelTransform(currentXform());
        kohost::drawEntity(wd, entity);
        m_geometry->popModelTransform();
    } else {
        OxaStreamKova::streamEntity(entity);
    }
}
