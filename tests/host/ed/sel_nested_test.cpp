/*
 * Picks segments that sit inside block references and checks what comes back: the innermost
 * object, the references around it and the matrix from block to world coordinates. SetUp() builds
 * one reference to B and one to C, which itself holds B, so picks pass through one or two levels.
 * containersOf() turns the returned chain into ids, and the caller still has to release that
 * chain. A plain pick and a nested selection of the same spot show the difference between the
 * reference and its member.
 */
#include "db/entities/KoDbBlockReference.h"
#include "ed/select/KoEdSelection.h"
#include "sel_fixture.h"

#include <cmath>

namespace {

class NestedTest : public SelSession {
protected:
    KoDbObjectId inner, refB, refC, blockB;

    KoDbObjectId append(const KoDbObjectId& block, KoDbEntity* e) { return appendEntity(block, e); }
    // The end points are in the block's own coordinates; the references decide where they appear
    // in the drawing.
    KoDbObjectId segmentIn(const KoDbObjectId& block, KoGePoint3d a, KoGePoint3d b)
    {
        auto* s = new SelTestSegment;
        s->from = a;
        s->to = b;
        s->setDatabaseDefaults(db());
        return append(block, s);
    }
    // The rotation is in radians.
    KoDbObjectId insert(const KoDbObjectId& into, const KoDbObjectId& block, KoGePoint3d at, double rotation)
    {
        auto* r = new KoDbBlockReference(at, block);
        r->setDatabaseDefaults(db());
        r->setRotation(rotation);
        return append(into, r);
    }

    void SetUp() override
    {
        SelSession::SetUp();
        // A fatal failure in the base SetUp() returns from that function alone, so it is tested
        // here before the database is used.
        if (HasFatalFailure())
            return;
        // B holds a segment along x; B is inserted at (10,10) turned a quarter turn, so the
        // segment runs from (10,10) to (10,12). C holds B at its origin; C is at (20,0).
        blockB = addBlock(L"B");
        inner = segmentIn(blockB, {0, 0, 0}, {2, 0, 0});
        refB = insert(db()->currentSpaceId(), blockB, {10, 10, 0}, M_PI / 2);
        KoDbObjectId blockC = addBlock(L"C");
        // The id of this inner reference is not kept, which is why the two-level test checks its
        // class and not its identity.
        insert(blockC, blockB, {0, 0, 0}, 0);
        refC = insert(db()->currentSpaceId(), blockC, {20, 0, 0}, 0);
    }

    std::vector<KoDbObjectId> containersOf(resbuf* rb)
    {
        std::vector<KoDbObjectId> out;
        for (resbuf* p = rb; p; p = p->rbnext) {
            EXPECT_EQ(p->restype, KoRt::kEName);
            out.push_back(idOf(p->resval.rlname));
        }
        return out;
    }
};

TEST_F(NestedTest, NestedPickThroughARotatedReference)
{
    answer({L"10,11"});
    kods_name e;
    kods_point p;
    kods_matrix xf;
    resbuf* nest = nullptr;
    std::int64_t marker = 0;
    ASSERT_EQ(koedNEntSelPEx(L"\nPick: ", e, p, 0, xf, &nest, 0, &marker), KoRes::kNorm);
    EXPECT_EQ(idOf(e), inner);
    EXPECT_EQ(containersOf(nest), std::vector<KoDbObjectId>{refB});
    EXPECT_EQ(marker, 1);
    // The block's (1,0) lies at the world's (10,11).
    KoGeMatrix3d m;
    // Copied element by element, row first, so that the matrix can be applied to a point. The
    // quarter turn takes (1,0) to (0,1), and the insertion point moves that to (10,11).
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned j = 0; j < 4; ++j)
            m(i, j) = xf[i][j];
    EXPECT_TRUE((m * KoGePoint3d(1, 0, 0)).isEqualTo({10, 11, 0}));
    koutRelRb(nest);

    // A plain pick takes the reference itself.
    answer({L"10,11"});
    ASSERT_EQ(koedEntSel(nullptr, e, p), KoRes::kNorm);
    EXPECT_EQ(idOf(e), refB);
}

TEST_F(NestedTest, ContainersRunInnermostFirstAndTopLevelObjectsHaveNone)
{
    KoDbObjectId plain = addSegment({0, -5, 0}, {4, -5, 0});
    // C is at (20,0) and holds B unturned at its origin, so the segment runs from (20,0) to (22,0)
    // and this point lies on it.
    answer({L"21,0"});
    kods_name e;
    kods_point p;
    kods_matrix xf;
    resbuf* nest = nullptr;
    ASSERT_EQ(koedNEntSelP(nullptr, e, p, 0, xf, &nest), KoRes::kNorm);
    EXPECT_EQ(idOf(e), inner);
    std::vector<KoDbObjectId> c = containersOf(nest);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1], refC);
    EXPECT_EQ(c[0].objectClass(), KoDbBlockReference::desc());
    koutRelRb(nest);

    // With the pick flag the point given is picked without asking.
    p[0] = 1, p[1] = -5, p[2] = 0;
    // A pointer that is not null going in shows that the call itself writes null when the object
    // has no containers.
    nest = reinterpret_cast<resbuf*>(1);
    ASSERT_EQ(koedNEntSelP(nullptr, e, p, 1, xf, &nest), KoRes::kNorm);
    EXPECT_EQ(idOf(e), plain);
    EXPECT_EQ(nest, nullptr);
    EXPECT_EQ(input().pending(), 0u);

    answer({L"30,30"});
    // Nothing lies at (30,30), and a miss is an error, not a success with an empty chain.
    EXPECT_EQ(koedNEntSelP(nullptr, e, p, 0, xf, &nest), KoRes::kError);
}

TEST_F(NestedTest, NestedSelectionsDescribeTheirContainers)
{
    answer({L"10,11", L""});
    kods_name ss;
    ASSERT_EQ(koedSSGet(L"_:N", nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    // The set holds the reference, since the member belongs to the block definition. The member
    // shows up in the description read next.
    EXPECT_EQ(members(ss), std::set<KoDbObjectId>{refB});
    resbuf* desc = nullptr;
    ASSERT_EQ(koedSSNameX(&desc, ss, 0), KoRes::kNorm);
    std::vector<KoDbObjectId> names;
    for (resbuf* p = desc; p; p = p->rbnext)
        if (p->restype == KoRt::kEName)
            names.push_back(idOf(p->resval.rlname));
    // The object picked, then its containers innermost first: here the member.
    EXPECT_EQ(names, (std::vector<KoDbObjectId>{inner, refB}));
    koutRelRb(desc);
}

} // namespace
