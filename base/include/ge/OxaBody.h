// The solid body of an object as the product's solid modeling sees it here: plane polygon
// faces in world coordinates.
#pragma once

#include "OxaBaseExport.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

#include <cstddef>
#include <vector>

class OXABASE_EXPORT OxaBody {
public:
    using Face = std::vector<KoGePoint3d>;

    void addFace(const Face& face) { m_faces.push_back(face); }
    int numFaces() const { return static_cast<int>(m_faces.size()); }
    const Face& face(int index) const { return m_faces[static_cast<size_t>(index)]; }

    // A body with at least one face whose points are finite and span an area. The check level
    // and the number of faces to look at (negative: all; up to `limit` reports) are the modeler's
    // arguments.
    bool isValid(int faces = -1, int limit = 10) const;
    // The line through origin along dir, within length of it on either side, and the face hit
    // nearest the viewer's end (origin + length * dir): its index, the parameter of the hit
    // along dir (distance, dir is normalised) and its distance from that end. False for no hit.
    bool rayFaceIntersection(const KoGePoint3d& origin, const KoGeVector3d& dir, double length, int& face,
                             double& along, double& fromViewer) const;

private:
    std::vector<Face> m_faces;
};
