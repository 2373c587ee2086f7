// Collects the solid body of what is streamed: its filled areas and closed outlines become the
// body's faces.
#pragma once

#include "OxaBody.h"
#include "OxaStreamKova.h"

#include <memory>

class OXABASE_EXPORT OxaStreamCollectBodies : public OxaStreamKova {
public:
    explicit OxaStreamCollectBodies(KoDbDatabase* db = nullptr);
    ~OxaStreamCollectBodies() override;

    void streamWcs(const KoGePoint3d* points, int count, bool closed, EntType type,
                   const KoGeVector3d* normal) override;
    void streamPolygonWcs(const KoGePoint3d* points, int count) override;

    // The body of what was streamed, null when it has no face. With keep the stream keeps its
    // body and hands out a copy; without, the body is handed over and the stream starts anew.
    // The caller owns the result.
    OxaBody* getBody(bool keep);

private:
    std::unique_ptr<OxaBody> m_body;
};
