/*
 * Checks that a path without a universal form is handed back as given and that a vertex frees the
 * surface data it owns.
 */
#include "HostSession.h"

#include "Brevox.h"
#include "osx/OxaProjectUtils.h"

namespace {

TEST(ProjectPaths, APathWithoutAUniversalFormComesBackUnchanged)
{
    for (const wchar_t* path : {L"/home/user/project/a.dwg", L"C:\\Projects\\b.dwg", L""}) {
        // Stale text shows that the result is written even though the call answers false.
        CStdStr result = L"stale";
        EXPECT_FALSE(OxaProjectUtils::getUNCPath(path, result));
        EXPECT_EQ(result, path);
    }
}

int g_nodesDeleted = 0;

class CountedNode : public Brevox::VertexSurfaceData {
public:
    using VertexSurfaceData::VertexSurfaceData;
    ~CountedNode() override { ++g_nodesDeleted; }
};

TEST(SolidVertex, DeletingSurfaceDataFreesTheWholeChain)
{
    g_nodesDeleted = 0;
    auto* vertex = new Brevox::Vertex;
    // The nested constructors link three nodes, so one call must bring the count to 3.
    vertex->setSurfaceData(new CountedNode(new CountedNode(new CountedNode)));
    vertex->deleteVertexSurfaceData();
    EXPECT_EQ(g_nodesDeleted, 3);
    EXPECT_EQ(vertex->surfaceData(), nullptr);
    vertex->deleteVertexSurfaceData(); // an empty chain stays empty
    EXPECT_EQ(g_nodesDeleted, 3);

    vertex->setSurfaceData(new CountedNode);
    delete static_cast<Brevox::Entity*>(vertex); // through the library's own operator delete
    // 3 from the chain above plus the node set after it.
    EXPECT_EQ(g_nodesDeleted, 4);
}

} // namespace
