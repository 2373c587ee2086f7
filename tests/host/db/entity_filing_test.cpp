// Every entity class files all of its fields: written and read back through
// the binary filing it comes back equal field for field.
#include "KoHost.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbMemoryFiler.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDb2dPolyline.h"
#include "db/entities/KoDb2dVertex.h"
#include "db/entities/KoDb3dPolyline.h"
#include "db/entities/KoDb3dPolylineVertex.h"
#include "db/entities/KoDbArc.h"
#include "db/entities/KoDbAttribute.h"
#include "db/entities/KoDbAttributeDefinition.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbDimension.h"
#include "db/entities/KoDbEllipse.h"
#include "db/entities/KoDbLine.h"
#include "db/entities/KoDbMText.h"
#include "db/entities/KoDbPoint.h"
#include "db/entities/KoDbPolyline.h"
#include "db/entities/KoDbSequenceEnd.h"
#include "db/entities/KoDbSolid.h"
#include "db/entities/KoDbText.h"
#include "db/entities/KoDbViewport.h"

#include "entity_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

using namespace entitytest;

// Compares through isEqualTo instead of ==, so it takes any type with that method; 2d and 3d
// points both pass through it. The text of the first argument is printed on failure and names the
// getter that differs.
#define EXPECT_PT(a, b) EXPECT_TRUE((a).isEqualTo(b)) << #a
#define EXPECT_VEC(a, b) EXPECT_TRUE((a).isEqualTo(b)) << #a

// A unit vector, about (0.267, 0.535, 0.802). Its components are all different and none is zero,
// so a reader that drops or exchanges one gives a visibly different normal.
const KoGeVector3d kTilted = KoGeVector3d(1, 2, 3).normal();

// One row of the test table: how to build an entity with telling values and how to compare two of
// its class. The tests handle entities only through KoDbEntity, so everything that depends on the
// class stays in the row.
struct FilingCase {
    // Becomes part of the test name and of the drawing's file name, so it must stay unique among
    // the rows even after underscored() has changed it.
    const char* name;
    // Returns a new entity on each call. The caller must take it over, with a unique_ptr or by
    // appending it to a database.
    std::function<KoDbEntity*()> make;
    // Compares the fields of the original (a) and the copy read back (b).
    std::function<void(const KoDbEntity& a, const KoDbEntity& b)> same;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FilingCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const FilingCase& c, std::ostream* os)
{
    *os << c.name;
}

// Wraps a comparison of two T in the untyped signature that FilingCase::same needs. T can't be
// deduced from a lambda, so callers name it, as in compare<KoDbLine>; the lambda must capture
// nothing, or it wouldn't convert to a function pointer.
template <class T>
std::function<void(const KoDbEntity&, const KoDbEntity&)> compare(void (*fn)(const T&, const T&))
{
    // The function pointer is captured by value, so the returned object doesn't depend on the
    // parameter, which is gone by the time a test calls it.
    return [fn](const KoDbEntity& a, const KoDbEntity& b) {
        const T* ta = T::cast(&a);
        const T* tb = T::cast(&b);
        // Stops before fn would dereference a null pointer when either object isn't a T. ASSERT
        // leaves only this lambda; the calling test is marked as failed but runs on.
        ASSERT_TRUE(ta && tb);
        fn(*ta, *tb);
    };
}

// Shared by the text, attribute and attribute definition rows, which pass their objects as
// KoDbText. Numbers are compared with EXPECT_EQ and no tolerance, because filing must store a
// double and not recompute it. EXPECT lets one run report every field that differs.
void sameText(const KoDbText& a, const KoDbText& b)
{
    EXPECT_PT(a.position(), b.position());
    EXPECT_PT(a.alignmentPoint(), b.alignmentPoint());
    EXPECT_VEC(a.normal(), b.normal());
    EXPECT_EQ(a.thickness(), b.thickness());
    EXPECT_EQ(a.height(), b.height());
    EXPECT_EQ(a.widthFactor(), b.widthFactor());
    EXPECT_EQ(a.oblique(), b.oblique());
    EXPECT_EQ(a.rotation(), b.rotation());
    EXPECT_EQ(a.textString(), b.textString());
    EXPECT_EQ(a.horizontalMode(), b.horizontalMode());
    EXPECT_EQ(a.verticalMode(), b.verticalMode());
    EXPECT_EQ(a.isMirroredInX(), b.isMirroredInX());
    EXPECT_EQ(a.isMirroredInY(), b.isMirroredInY());
}

// Gives the fields that sameText compares values that are easy to tell apart. A new text field
// needs a setter here and a comparison there, since a field left at its default also looks equal
// when it was never filed.
void fillText(KoDbText* t)
{
    t->setNormal(kTilted);
    t->setThickness(0.5);
    t->setHeight(2.5);
    t->setWidthFactor(0.8);
    t->setOblique(0.2);
    t->setRotation(0.7);
    // Holds ä and ∅, of which the second lies outside Latin-1, so text squeezed into single
    // Latin-1 bytes on the way wouldn't come back equal.
    t->setTextString(L"Wände ∅ 12");
    t->setHorizontalMode(KoDb::kTextCenter);
    t->setVerticalMode(KoDb::kTextTop);
    t->setAlignmentPoint(KoGePoint3d(4, 5, 6));
    t->mirrorInY(true);
}

// Each row is run by all three EntityFiling tests. Values within a row mostly differ from one
// another, so that a reader taking fields in another order than the writer wrote them is noticed.
// A new entity class is covered by adding a row.
const FilingCase kCases[] = {
    {"line",
     [] {
         auto* e = new KoDbLine(KoGePoint3d(1, 2, 3), KoGePoint3d(-4, 5.5, 6));
         e->setNormal(kTilted);
         e->setThickness(2);
         return e;
     },
     compare<KoDbLine>([](const KoDbLine& a, const KoDbLine& b) {
         EXPECT_PT(a.startPoint(), b.startPoint());
         EXPECT_PT(a.endPoint(), b.endPoint());
         EXPECT_VEC(a.normal(), b.normal());
         EXPECT_EQ(a.thickness(), b.thickness());
     })},
    {"circle",
     [] {
         auto* e = new KoDbCircle(KoGePoint3d(1, 2, 3), kTilted, 4.5);
         // Negative on purpose as a value: the sign has to survive filing as well as the size.
         e->setThickness(-1);
         return e;
     },
     compare<KoDbCircle>([](const KoDbCircle& a, const KoDbCircle& b) {
         EXPECT_PT(a.center(), b.center());
         EXPECT_EQ(a.radius(), b.radius());
         EXPECT_VEC(a.normal(), b.normal());
         EXPECT_EQ(a.thickness(), b.thickness());
     })},
    {"arc",
     [] {
         // The start angle is larger than the end angle, so the arc runs through zero with a sweep
         // of 1.0 + 2 pi - 5.0, about 2.28. Filing must neither sort the two angles nor add a turn
         // to one, as they are compared exactly.
         auto* e = new KoDbArc(KoGePoint3d(1, 2, 3), kTilted, 4.5, 5.0, 1.0);
         e->setThickness(3);
         return e;
     },
     compare<KoDbArc>([](const KoDbArc& a, const KoDbArc& b) {
         EXPECT_PT(a.center(), b.center());
         EXPECT_EQ(a.radius(), b.radius());
         EXPECT_EQ(a.startAngle(), b.startAngle());
         EXPECT_EQ(a.endAngle(), b.endAngle());
         EXPECT_VEC(a.normal(), b.normal());
         EXPECT_EQ(a.thickness(), b.thickness());
     })},
    {"ellipse",
     [] {
         // The major axis (3, 4, 0) has length 5 and is perpendicular to the normal, which kTilted
         // wouldn't be to it. With the ratio 0.4 the minor radius is 2. The parameters 1 and 2
         // make it a part of an ellipse, so both ends have to be filed.
         return new KoDbEllipse(KoGePoint3d(1, 2, 3), KoGeVector3d(0, 0, 1), KoGeVector3d(3, 4, 0), 0.4, 1,
                                2);
     },
     compare<KoDbEllipse>([](const KoDbEllipse& a, const KoDbEllipse& b) {
         EXPECT_PT(a.center(), b.center());
         EXPECT_VEC(a.majorAxis(), b.majorAxis());
         EXPECT_VEC(a.normal(), b.normal());
         EXPECT_EQ(a.radiusRatio(), b.radiusRatio());
         EXPECT_EQ(a.startParam(), b.startParam());
         EXPECT_EQ(a.endParam(), b.endParam());
     })},
    {"point",
     [] {
         auto* e = new KoDbPoint(KoGePoint3d(7, 8, 9));
         e->setNormal(kTilted);
         e->setThickness(1.5);
         e->setEcsRotation(0.25);
         return e;
     },
     compare<KoDbPoint>([](const KoDbPoint& a, const KoDbPoint& b) {
         EXPECT_PT(a.position(), b.position());
         EXPECT_VEC(a.normal(), b.normal());
         EXPECT_EQ(a.thickness(), b.thickness());
         EXPECT_EQ(a.ecsRotation(), b.ecsRotation());
     })},
    {"polyline",
     [] {
         auto* e = new KoDbPolyline();
         // The three bulges cover an ordinary arc (0.5), a straight segment (0) and a half circle
         // turning clockwise (-1). Vertices are added in index order, and the last one relies on
         // the default widths.
         e->addVertexAt(0, KoGePoint2d(0, 0), 0.5, 0.1, 0.2);
         e->addVertexAt(1, KoGePoint2d(10, 0), 0, 0.3, 0.4);
         e->addVertexAt(2, KoGePoint2d(10, 5), -1);
         e->setClosed(true);
         e->setElevation(2);
         e->setNormal(kTilted);
         e->setThickness(0.75);
         return e;
     },
     compare<KoDbPolyline>([](const KoDbPolyline& a, const KoDbPolyline& b) {
         // Must be an ASSERT: the loop below runs to the vertex count of a and uses the same index
         // on b, so a shorter b would leave the locals read from it unset.
         ASSERT_EQ(a.numVerts(), b.numVerts());
         for (unsigned i = 0; i < a.numVerts(); ++i) {
             KoGePoint2d pa, pb;
             double ba, bb, sa, sb, ea, eb;
             a.getPointAt(i, pa);
             b.getPointAt(i, pb);
             EXPECT_PT(pa, pb);
             a.getBulgeAt(i, ba);
             b.getBulgeAt(i, bb);
             EXPECT_EQ(ba, bb);
             a.getWidthsAt(i, sa, ea);
             b.getWidthsAt(i, sb, eb);
             EXPECT_EQ(sa, sb);
             EXPECT_EQ(ea, eb);
         }
         EXPECT_EQ(a.isClosed(), b.isClosed());
         EXPECT_EQ(a.elevation(), b.elevation());
         EXPECT_VEC(a.normal(), b.normal());
         EXPECT_EQ(a.thickness(), b.thickness());
     })},
    {"2d polyline",
     [] {
         // No vertices are appended, so the row checks only the fields of the polyline itself; the
         // 2d vertex has its own row.
         auto* e = new KoDb2dPolyline();
         e->setPolyType(KoDb::k2dCubicSplinePoly);
         e->makeClosed();
         e->setElevation(3);
         e->setNormal(kTilted);
         e->setThickness(1);
         e->setDefaultStartWidth(0.5);
         e->setDefaultEndWidth(0.25);
         return e;
     },
     compare<KoDb2dPolyline>([](const KoDb2dPolyline& a, const KoDb2dPolyline& b) {
         EXPECT_EQ(a.polyType(), b.polyType());
         EXPECT_EQ(a.isClosed(), b.isClosed());
         EXPECT_EQ(a.elevation(), b.elevation());
         EXPECT_VEC(a.normal(), b.normal());
         EXPECT_EQ(a.thickness(), b.thickness());
         EXPECT_EQ(a.defaultStartWidth(), b.defaultStartWidth());
         EXPECT_EQ(a.defaultEndWidth(), b.defaultEndWidth());
     })},
    {"2d vertex",
     [] {
         // Bulge and the two widths are three different numbers (0.3, 1, 2), so a mix-up between
         // them can't pass unseen.
         auto* e = new KoDb2dVertex(KoGePoint3d(1, 2, 0), 0.3, 1, 2);
         e->setVertexType(KoDb::k2dSplineFitVertex);
         return e;
     },
     compare<KoDb2dVertex>([](const KoDb2dVertex& a, const KoDb2dVertex& b) {
         EXPECT_PT(a.position(), b.position());
         EXPECT_EQ(a.bulge(), b.bulge());
         EXPECT_EQ(a.startWidth(), b.startWidth());
         EXPECT_EQ(a.endWidth(), b.endWidth());
         EXPECT_EQ(a.vertexType(), b.vertexType());
     })},
    {"3d polyline",
     [] {
         auto* e = new KoDb3dPolyline();
         e->setPolyType(KoDb::k3dQuadSplinePoly);
         e->makeClosed();
         return e;
     },
     compare<KoDb3dPolyline>([](const KoDb3dPolyline& a, const KoDb3dPolyline& b) {
         EXPECT_EQ(a.polyType(), b.polyType());
         EXPECT_EQ(a.isClosed(), b.isClosed());
     })},
    {"3d vertex",
     [] {
         auto* e = new KoDb3dPolylineVertex(KoGePoint3d(1, 2, 3));
         e->setVertexType(KoDb::k3dControlVertex);
         return e;
     },
     compare<KoDb3dPolylineVertex>([](const KoDb3dPolylineVertex& a, const KoDb3dPolylineVertex& b) {
         EXPECT_PT(a.position(), b.position());
         EXPECT_EQ(a.vertexType(), b.vertexType());
     })},
    {"sequence end", [] { return new KoDbSequenceEnd(); },
     compare<KoDbSequenceEnd>([](const KoDbSequenceEnd&, const KoDbSequenceEnd&) {})},
    {"text",
     [] {
         auto* e = new KoDbText();
         fillText(e);
         return e;
     },
     compare<KoDbText>(sameText)},
    {"attribute definition",
     [] {
         auto* e = new KoDbAttributeDefinition(KoGePoint3d(1, 1, 0), L"default", L"room", L"Room number?");
         // Runs after the constructor and replaces its text, so the string compared later is the
         // one from fillText and not L"default". Tag and prompt are left as constructed.
         fillText(e);
         e->setConstant(true);
         e->setVerifiable(true);
         e->setLockPositionInBlock(true);
         e->setFieldLength(12);
         return e;
     },
     compare<KoDbAttributeDefinition>([](const KoDbAttributeDefinition& a, const KoDbAttributeDefinition& b) {
         sameText(a, b);
         // Compared with a literal and not with a: the tag was given as L"room", and this pins
         // down that it is held in upper case after reading too.
         EXPECT_EQ(b.tag(), L"ROOM");
         EXPECT_EQ(a.prompt(), b.prompt());
         EXPECT_EQ(a.isConstant(), b.isConstant());
         EXPECT_EQ(a.isInvisible(), b.isInvisible());
         EXPECT_EQ(a.isVerifiable(), b.isVerifiable());
         EXPECT_EQ(a.isPreset(), b.isPreset());
         EXPECT_EQ(a.lockPositionInBlock(), b.lockPositionInBlock());
         EXPECT_EQ(a.fieldLength(), b.fieldLength());
     })},
    {"attribute",
     [] {
         auto* e = new KoDbAttribute(KoGePoint3d(1, 1, 0), L"value", L"tag");
         fillText(e);
         e->setInvisible(true);
         e->setFieldLength(4);
         return e;
     },
     compare<KoDbAttribute>([](const KoDbAttribute& a, const KoDbAttribute& b) {
         // Checks the part inherited from KoDbText; the lines after it add what the attribute has
         // on top.
         sameText(a, b);
         EXPECT_EQ(a.tag(), b.tag());
         EXPECT_EQ(a.isInvisible(), b.isInvisible());
         EXPECT_EQ(a.fieldLength(), b.fieldLength());
     })},
    {"multiline text",
     [] {
         auto* e = new KoDbMText();
         e->setLocation(KoGePoint3d(1, 2, 3));
         e->setNormal(kTilted);
         e->setRotation(0.4);
         e->setWidth(20);
         e->setTextHeight(1.5);
         e->setLineSpacingFactor(1.25);
         e->setAttachment(KoDbMText::kMiddleCenter);
         // 300 letters, the two characters of the paragraph code \P and 12 more make 314, too many
         // for a length kept in a single byte. The temporary string lives until the end of the
         // statement, so the pointer from c_str() is valid during the call.
         e->setContents(std::wstring(300, L'x').append(L"\\Pzweite Zeile").c_str());
         return e;
     },
     compare<KoDbMText>([](const KoDbMText& a, const KoDbMText& b) {
         EXPECT_PT(a.location(), b.location());
         EXPECT_VEC(a.normal(), b.normal());
         EXPECT_VEC(a.direction(), b.direction());
         EXPECT_EQ(a.width(), b.width());
         EXPECT_EQ(a.textHeight(), b.textHeight());
         EXPECT_EQ(a.lineSpacingFactor(), b.lineSpacingFactor());
         EXPECT_EQ(a.attachment(), b.attachment());
         EXPECT_EQ(a.contents(), b.contents());
     })},
    {"solid",
     [] {
         // The corners go in rows, (0,0), (2,0), then (0,3), (2,3), and not around the outline.
         // The comparison is by index, so filing has to keep exactly this order.
         auto* e = new KoDbSolid(KoGePoint3d(0, 0, 1), KoGePoint3d(2, 0, 1), KoGePoint3d(0, 3, 1),
                                 KoGePoint3d(2, 3, 1));
         e->setThickness(4);
         return e;
     },
     compare<KoDbSolid>([](const KoDbSolid& a, const KoDbSolid& b) {
         for (int i = 0; i < 4; ++i) {
             KoGePoint3d pa, pb;
             a.getPointAt(i, pa);
             b.getPointAt(i, pb);
             EXPECT_PT(pa, pb);
         }
         EXPECT_EQ(a.thickness(), b.thickness());
     })},
    {"block reference",
     [] {
         // The default-constructed id refers to no block, so the reference can be filed without a
         // database. The scale set next differs on each axis and is negative on y, which catches a
         // lost sign or a single factor used for all axes.
         auto* e = new KoDbBlockReference(KoGePoint3d(5, 6, 7), KoDbObjectId());
         e->setScaleFactors(KoGeScale3d(2, -3, 4));
         e->setRotation(1.25);
         e->setNormal(kTilted);
         return e;
     },
     compare<KoDbBlockReference>([](const KoDbBlockReference& a, const KoDbBlockReference& b) {
         EXPECT_PT(a.position(), b.position());
         EXPECT_TRUE(a.scaleFactors().isEqualTo(b.scaleFactors()));
         EXPECT_EQ(a.rotation(), b.rotation());
         EXPECT_VEC(a.normal(), b.normal());
     })},
    {"array of a block",
     [] {
         // The counts 3 and 4 and the spacings 2.5 and 1.5 are unequal in pairs, so exchanging
         // columns with rows between writing and reading shows up.
         auto* e = new KoDbMInsertBlock(KoGePoint3d(1, 2, 0), KoDbObjectId(), 3, 4, 2.5, 1.5);
         e->setRotation(0.5);
         return e;
     },
     compare<KoDbMInsertBlock>([](const KoDbMInsertBlock& a, const KoDbMInsertBlock& b) {
         EXPECT_PT(a.position(), b.position());
         EXPECT_EQ(a.rotation(), b.rotation());
         EXPECT_EQ(a.columns(), b.columns());
         EXPECT_EQ(a.rows(), b.rows());
         EXPECT_EQ(a.columnSpacing(), b.columnSpacing());
         EXPECT_EQ(a.rowSpacing(), b.rowSpacing());
     })},
    {"viewport",
     [] {
         auto* e = new KoDbViewport();
         e->setCenterPoint(KoGePoint3d(100, 80, 0));
         e->setWidth(150);
         e->setHeight(90);
         e->setViewCenter(KoGePoint2d(12, 13));
         e->setViewTarget(KoGePoint3d(1, 2, 3));
         e->setViewDirection(KoGeVector3d(1, -1, 1));
         e->setViewHeight(450);
         e->setTwistAngle(0.1);
         e->setLensLength(35);
         // The two clip distances differ only in sign, so exchanging them or losing the sign fails
         // the comparison.
         e->setFrontClipDistance(2);
         e->setBackClipDistance(-2);
         // Checked through isOn(), the opposite sense of this call. Together with the perspective
         // and lock flags set below it gives a mix of false and true.
         e->setOff();
         e->setPerspectiveOn(true);
         e->setLocked(true);
         return e;
     },
     compare<KoDbViewport>([](const KoDbViewport& a, const KoDbViewport& b) {
         EXPECT_PT(a.centerPoint(), b.centerPoint());
         EXPECT_EQ(a.width(), b.width());
         EXPECT_EQ(a.height(), b.height());
         EXPECT_PT(a.viewCenter(), b.viewCenter());
         EXPECT_PT(a.viewTarget(), b.viewTarget());
         EXPECT_VEC(a.viewDirection(), b.viewDirection());
         EXPECT_EQ(a.viewHeight(), b.viewHeight());
         EXPECT_EQ(a.twistAngle(), b.twistAngle());
         EXPECT_EQ(a.lensLength(), b.lensLength());
         EXPECT_EQ(a.frontClipDistance(), b.frontClipDistance());
         EXPECT_EQ(a.backClipDistance(), b.backClipDistance());
         EXPECT_EQ(a.isOn(), b.isOn());
         EXPECT_EQ(a.isPerspectiveOn(), b.isPerspectiveOn());
         EXPECT_EQ(a.isLocked(), b.isLocked());
     })},
    {"rotated dimension",
     [] {
         auto* e = new KoDbRotatedDimension();
         e->setXLine1Point(KoGePoint3d(1, 2, 3));
         e->setXLine2Point(KoGePoint3d(7, 2, 3));
         e->setDimLinePoint(KoGePoint3d(4, 5, 3));
         e->setRotation(0.75);
         e->setNormal(kTilted);
         // The markers in the text are ordinary characters to filing: the string has to come back
         // exactly as set, with nothing put in their place.
         e->setDimensionText(L"<> wide");
         e->setTextPosition(KoGePoint3d(4, 6, 3));
         e->setDimtad(1);
         e->setDimlfac(2.5);
         e->setDimscale(50);
         e->setDimlunit(4);
         return e;
     },
     compare<KoDbRotatedDimension>([](const KoDbRotatedDimension& a, const KoDbRotatedDimension& b) {
         EXPECT_PT(a.xLine1Point(), b.xLine1Point());
         EXPECT_PT(a.xLine2Point(), b.xLine2Point());
         EXPECT_PT(a.dimLinePoint(), b.dimLinePoint());
         EXPECT_EQ(a.rotation(), b.rotation());
         EXPECT_VEC(a.normal(), b.normal());
         EXPECT_EQ(a.dimensionText(), b.dimensionText());
         EXPECT_PT(a.textPosition(), b.textPosition());
         EXPECT_EQ(a.dimtad(), b.dimtad());
         EXPECT_EQ(a.dimlfac(), b.dimlfac());
         EXPECT_EQ(a.dimscale(), b.dimscale());
         EXPECT_EQ(a.dimlunit(), b.dimlunit());
     })},
    {"angular dimension",
     [] {
         auto* e = new KoDb3PointAngularDimension();
         // The four points are all different: the centre (1,1), one arm along x, one along y, and
         // the arc point (4,4) between them. Points read back in another order would therefore be
         // noticed.
         e->setCenterPoint(KoGePoint3d(1, 1, 0));
         e->setXLine1Point(KoGePoint3d(5, 1, 0));
         e->setXLine2Point(KoGePoint3d(1, 5, 0));
         e->setArcPoint(KoGePoint3d(4, 4, 0));
         e->setDimaunit(2);
         return e;
     },
     compare<KoDb3PointAngularDimension>([](const KoDb3PointAngularDimension& a, const KoDb3PointAngularDimension& b) {
         EXPECT_PT(a.centerPoint(), b.centerPoint());
         EXPECT_PT(a.xLine1Point(), b.xLine1Point());
         EXPECT_PT(a.xLine2Point(), b.xLine2Point());
         EXPECT_PT(a.arcPoint(), b.arcPoint());
         EXPECT_EQ(a.dimaunit(), b.dimaunit());
     })},
};

// Holds no state of its own; a test gets its row from GetParam() and builds its entity afresh, so
// the tests don't depend on the order they run in.
class EntityFiling : public ::testing::TestWithParam<FilingCase> {};

// GoogleTest accepts only letters, digits and underscores in the name of a parameter, while the
// names in the table contain spaces.
std::string caseName(const ::testing::TestParamInfo<FilingCase>& info)
{
    return underscored(info.param.name);
}

} // namespace

namespace {

// Writes e through a memory filer and reads it into a new object of its
// class.
std::unique_ptr<KoDbEntity> roundTrip(const KoDbEntity& e, KoDb::FilerType type)
{
    // One filer serves for both directions: dwgOutFields fills it, and after the rewind
    // dwgInFields reads the same data. It is given no database, so the entity has to file itself
    // without one.
    kohost::KoDbMemoryFiler out(nullptr, type);
    EXPECT_EQ(e.dwgOutFields(&out), Kova::eOk);
    // Creating from the run-time class matters for derived classes: an array of a block has to
    // come back as that, not as a plain block reference.
    std::unique_ptr<KoDbEntity> back(KoDbEntity::cast(e.isA()->create()));
    EXPECT_TRUE(back);
    // The function returns a value, so ASSERT_TRUE can't be used in it. The EXPECT above records
    // the failure and this return keeps a null pointer from being used.
    if (!back)
        return nullptr;
    // Reading has to start at the first field, not where writing stopped.
    out.rewind();
    EXPECT_EQ(back->dwgInFields(&out), Kova::eOk);
    // A successful read isn't enough: a field that is written but forgotten by the reader would
    // return eOk and only show up as leftover data.
    EXPECT_EQ(out.remaining(), 0u) << "fields left unread";
    return back;
}

TEST_P(EntityFiling, ComesBackFieldForField)
{
    kohost::KoHost::reset();
    std::unique_ptr<KoDbEntity> e(GetParam().make());
    // An entity can ask the filer for its type and file differently for each, so all three are
    // tried. The same original is written each time and compared with a new copy.
    for (KoDb::FilerType type : {KoDb::kFileFiler, KoDb::kCopyFiler, KoDb::kUndoFiler}) {
        std::unique_ptr<KoDbEntity> back = roundTrip(*e, type);
        ASSERT_TRUE(back);
        // Stricter than the cast in compare(), which would also accept an object of a class
        // derived from T.
        EXPECT_EQ(back->isA(), e->isA());
        GetParam().same(*e, *back);
    }
}

TEST_P(EntityFiling, TruncatedDataIsRefused)
{
    kohost::KoHost::reset();
    std::unique_ptr<KoDbEntity> e(GetParam().make());
    kohost::KoDbMemoryFiler out(nullptr, KoDb::kFileFiler);
    ASSERT_EQ(e->dwgOutFields(&out), Kova::eOk);
    // A reference to the filer's own buffer, not a copy, so the filer must live as long as the
    // loop uses it.
    const std::vector<std::uint8_t>& bytes = out.buffer();
    // Every cut must fail, none may crash or leak.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        kohost::KoDbMemoryFiler in(nullptr, KoDb::kFileFiler, bytes.data(), cut);
        // A new object for each cut, so that fields left behind by one failed read can't influence
        // the next.
        std::unique_ptr<KoDbEntity> back(KoDbEntity::cast(e->isA()->create()));
        EXPECT_NE(back->dwgInFields(&in), Kova::eOk) << "cut at " << cut << " of " << bytes.size();
    }
}

// Through a drawing file: saved, read into another database, found by its
// handle.
TEST_P(EntityFiling, SurvivesADrawingFile)
{
    kohost::KoHost::reset();
    auto db = std::make_unique<KoDbDatabase>();
    // A raw pointer because ownership goes to the database once the entity is appended below.
    KoDbEntity* e = GetParam().make();
    KoDbObjectId id;
    {
        // The block ends the life of this pointer and so closes the model space record, opened for
        // writing, before the drawing is saved.
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
        ASSERT_EQ(ms->appendKoDbEntity(id, e), Kova::eOk);
        // Appending leaves the entity open. It has to be closed here so that it can be opened
        // again for reading further down.
        e->close();
    }
    // The case name is part of the file name, so cases running side by side don't overwrite each
    // other's drawing.
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / ("entity_" + underscored(GetParam().name) + ".dwg");
    ASSERT_EQ(db->saveAs(file.wstring().c_str()), Kova::eOk);
    KoDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(file.wstring().c_str()), Kova::eOk);
    // The file is gone before the entity is opened, so the comparison below must work from what
    // the database has already read.
    std::filesystem::remove(file);
    KoDbObjectId backId;
    // Object ids belong to one database, but the handle is saved in the drawing, so it is the key
    // that finds the same entity in the other one. The false asks for an existing object and not
    // for a new one.
    ASSERT_EQ(back.getObjectId(backId, false, id.handle()), Kova::eOk);
    // Declared after both databases and so destroyed before them, which closes the two entities
    // while their databases still exist.
    KoDbObjectPointer<KoDbEntity> a(id, KoDb::kForRead), b(backId, KoDb::kForRead);
    ASSERT_EQ(a.openStatus(), Kova::eOk);
    ASSERT_EQ(b.openStatus(), Kova::eOk);
    EXPECT_EQ(b->isA(), a->isA());
    GetParam().same(*a.object(), *b.object());
}

// Runs the 21 rows through the three tests above, 63 in all, each named after its row.
INSTANTIATE_TEST_SUITE_P(AllClasses, EntityFiling, ::testing::ValuesIn(kCases), caseName);

} // namespace
