/*
 * Gathers closed outlines and polygons of three or more points as faces of one body, which getBody
 * hands over.
 */
#include "OxaStreamCollectBodies.h"

OxaStreamCollectBodies::OxaStreamCollectBodies(KoDbDatabase* db) : OxaStreamKova(db), m_body(new OxaBody) {}

OxaStreamCollectBodies::~OxaStreamCollectBodies() = default;

void OxaStreamCollectBodies::streamWcs(const KoGePoint3d* points, int count, bool closed, EntType,
                                       const KoGeVector3d*)
{
    if (closed)
        streamPolygonWcs(points, count);
}

void OxaStreamCollectBodies::streamPolygonWcs(const KoGePoint3d* points, int count)
{
    if (points && count >= 3)
        m_body->addFace(OxaBody::Face(points, points + count));
}

OxaBody* OxaStreamCollectBodies::getBody(bool keep)
{
    if (m_body->numFaces() == 0)
        return nullptr;
    if (keep)
        return new OxaBody(*m_body);
    // The caller owns what it gets in either case. A body given away whole is replaced by an empty
    // one, so that faces streamed later still have a place.
    OxaBody* body = m_body.release();
    m_body = std::make_unique<OxaBody>();
    return body;
}
