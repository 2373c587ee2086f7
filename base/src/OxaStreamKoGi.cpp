#include "OxaStreamKoGi.h"

#include "OxaStreamGi.h"
#include "gi/KoGiWorldDraw.h"

OxaStreamKoGi::OxaStreamKoGi(KoDbDatabase* db, KoGiWorldDraw* worldDraw)
    : OxaStreamKova(db), m_out(worldDraw ? std::make_unique<OxaStreamGi>(db, worldDraw, &worldDraw->geometry()) : nullptr)
{
}

OxaStreamKoGi::~OxaStreamKoGi() = default;

template <class F> void OxaStreamKoGi::draw(F&& f)
{
    if (!m_out)
        return;
    m_out->pushColor(colorIndex());
    f(*m_out);
    m_out->popColor();
}

void OxaStreamKoGi::streamWcs(const KoGePoint3d* points, int count, bool closed, EntType type,
                              const KoGeVector3d* normal)
{
    draw([&](OxaStreamGi& s) { s.streamWcs(points, count, closed, type, normal); });
}

void OxaStreamKoGi::streamPolygonWcs(const KoGePoint3d* points, int count)
{
    draw([&](OxaStreamGi& s) { s.streamPolygonWcs(points, count); });
}

void OxaStreamKoGi::streamArcWcs(const KoGeCircArc3d& arc)
{
    draw([&](OxaStreamGi& s) { s.streamArcWcs(arc); });
}

void OxaStreamKoGi::streamTextWcs(const KoGePoint3d& position, const KoGeVector3d& normal,
                                  const KoGeVector3d& direction, double height, const std::wstring& string)
{
    draw([&](OxaStreamGi& s) { s.streamTextWcs(position, normal, direction, height, string); });
}

void OxaStreamKoGi::streamBlockRefWcs(KoDbObjectId blockId, const KoGeMatrix3d& xform)
{
    draw([&](OxaStreamGi& s) { s.streamBlockRefWcs(blockId, xform); });
}

void OxaStreamKoGi::streamEntity(KoDbEntity* entity)
{
    draw([&](OxaStreamGi& s) {
        s.pushXform(currentXform());
        s.streamEntity(entity);
        s.popXform();
    });
}

bool OxaStreamKoGi::forScreen() const
{
    return m_out ? m_out->forScreen() : OxaStreamKova::forScreen();
}
