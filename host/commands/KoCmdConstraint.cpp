/*
 * Turns the constraint commands into picks and puts the resulting constraint into the group of the
 * current space's XY plane. A command settles its type from its place in a table or from a typed
 * keyword; addConstraint then collects the picks that type needs, asks a value for a dimension and
 * hands it all to the group in one call. Each pick becomes a path of ids ending in a numbered edge
 * or vertex, and a selection callback, if there is one, can turn it down. AutoConstrain makes no
 * such picks and takes the type from the direction of each selected line.
 */
#include "KoCmdConstraint.h"

#include "KoCmdSupport.h"
#include "assoc/KoConstraintSelectionCallback.h"
#include "assoc/KoDbAssocPersSubentIdPE.h"
#include "commands/KoHostCommands.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbEntities.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdIo.h"
#include "ed/jig/KoEdView.h"
#include "ed/select/KoEdSelection.h"
#include "win/KoWinModule.h"

#include <cmath>

namespace kohost {

namespace {

using Type = KoGeomConstraint::GeomConstraintType;

struct Named {
    const wchar_t* name; // as the commands and the keywords spell it
    Type type;
};

// A name here is both the keyword and, after "gc", the command name, and the row's index picks the
// command's function. The prompt in cmdGeomConstraint spells the names out again, so a change here
// has to be made there too.
const Named kGeometric[] = {
    {L"Horizontal", KoGeomConstraint::kHorizontal}, {L"Vertical", KoGeomConstraint::kVertical},
    {L"Perpendicular", KoGeomConstraint::kPerpendicular}, {L"Tangent", KoGeomConstraint::kTangent},
    {L"Parallel", KoGeomConstraint::kParallel},     {L"Smooth", KoGeomConstraint::kSmooth},
    {L"Coincident", KoGeomConstraint::kCoincident}, {L"Collinear", KoGeomConstraint::kCollinear},
    {L"Concentric", KoGeomConstraint::kConcentric}, {L"Symmetric", KoGeomConstraint::kSymmetric},
    {L"Equal", KoGeomConstraint::kEqual},           {L"Fix", KoGeomConstraint::kFix},
};

// Horizontal and Vertical stand in both tables with different types; the "gc" or "dc" prefix, or
// the command that asks, keeps them apart.
const Named kDimensional[] = {
    {L"Linear", KoGeomConstraint::kLinearDim},     {L"Aligned", KoGeomConstraint::kAlignedDim},
    {L"Horizontal", KoGeomConstraint::kHorizontalDim}, {L"Vertical", KoGeomConstraint::kVerticalDim},
    {L"Angular", KoGeomConstraint::kAngularDim},   {L"Radius", KoGeomConstraint::kRadiusDim},
    {L"Diameter", KoGeomConstraint::kDiameterDim},
};

// Point constraints take vertices; the others edges.
bool takesVertices(Type type)
{
    return type == KoGeomConstraint::kCoincident;
}

// The innermost object of a pick and the part of it nearest to the pick point; toWorld maps
// the object's block to the world.
bool subentAt(const KoDbObjectIdArray& ids, const KoGePoint3d& world, const KoGeMatrix3d& toWorld, bool vertex,
              KoDbFullSubentPath& path)
{
    // The innermost object comes last in the path, so ids must not be empty.
    KoDbObjectPointer<KoDbEntity> leaf(ids.last(), KoDb::kForRead);
    if (leaf.openStatus() != Kova::eOk)
        return false;
    const KoDb::SubentType type = vertex ? KoDb::kVertexSubentType : KoDb::kEdgeSubentType;
    // Index 1 stands when the object's class has no extension to ask; only an extension that fails
    // turns the pick down.
    KoDbSubentId subent(type, 1);
    // The extension compares the point with the object's own geometry, so the world point is first
    // taken back into the coordinates of the object's block.
    if (auto* pe = static_cast<KoDbAssocPersSubentIdPE*>(leaf->queryX(KoDbAssocPersSubentIdPE::desc())))
        if (pe->getSubentityAt(leaf, type, toWorld.inverse() * world, subent) != Kova::eOk)
            return false;
    path = KoDbFullSubentPath(ids, subent);
    return true;
}

// One pick: the callback hears the point and the kind first and the picked part after it.
KoAsk pickSubent(Type type, int index, KoDbFullSubentPath& path)
{
    KoConstraintSelectionCallback* cb = constraintSelectionCallback();
    double last[3] = {0, 0, 0};
    // Read once before the loop, so the callback hears the same last point each time the question
    // is repeated.
    lastPointUcs(last);
    const KoGePoint3d lastWorld = fromUcs(last);
    const bool vertex = takesVertices(type);
    // Goes round again after a keyword, an object that cannot be used or a refusal by the
    // callback. It ends with a picked part, or with kNone or kStop when the pick itself fails.
    for (;;) {
        if (cb)
            cb->inputPoint(lastWorld, type,
                           vertex ? static_cast<unsigned int>(KoConstraintSelectionCallback::kVertexPick) : 0u);
        wchar_t keywords[1024] = {};
        // Only the coincident pick offers keywords. Their text is the string that
        // registerConstraintCommands sets under the same number.
        if (type == KoGeomConstraint::kCoincident)
            LoadStringW(nullptr, 240, keywords, 1024);
        koedInitGet(0, keywords);
        const std::wstring prompt = index == 0 ? L"\nSelect first object: " : L"\nSelect next object: ";
        kods_name en{};
        kods_point pt{};
        kods_matrix xf{};
        resbuf* containers = nullptr;
        int rc = koedNEntSelP(prompt.c_str(), en, pt, 0, xf, &containers);
        if (rc == KoRes::kKeyword)
            continue; // the keyword changes what the next pick takes; ask again
        if (rc != KoRes::kNorm) {
            koutRelRb(containers);
            // Both results end addConstraint, which goes on only with kValue.
            return rc == KoRes::kError ? KoAsk::kNone : KoAsk::kStop;
        }
        // The path runs from the outermost container down; the containers come innermost first.
        KoDbObjectIdArray ids;
        // Putting each id at the front turns the order round: containers B (inner) and A (outer)
        // with leaf L become A, B, L. An entry that gives no id is left out.
        for (const resbuf* rb = containers; rb; rb = rb->rbnext) {
            KoDbObjectId id;
            if (kodbGetObjectId(id, rb->resval.rlname) == Kova::eOk)
                ids.insertAt(0, id);
        }
        // The ids have been copied out, so the chain can be released here, ahead of the different
        // ways the rest of the round may end.
        koutRelRb(containers);
        KoDbObjectId leafId;
        kodbGetObjectId(leafId, en);
        ids.append(leafId);
        const KoGePoint3d world = fromUcs(pt);
        KoGeMatrix3d toWorld;
        // Row and column keep their places, so the matrix is copied as it is, not transposed.
        for (unsigned r = 0; r < 4; ++r)
            for (unsigned c = 0; c < 4; ++c)
                toWorld(r, c) = xf[r][c];
        if (!subentAt(ids, world, toWorld, vertex, path)) {
            hostWrite(L"\nThe object cannot be constrained.");
            continue;
        }
        // The pick stands unless the callback clears this flag; without a callback it is accepted.
        bool accept = true;
        if (cb)
            cb->aboutToSelect(type, path, accept);
        if (!accept)
            continue;
        if (cb)
            cb->selectedObject(world, path);
        return KoAsk::kValue;
    }
}

void addConstraint(Type type)
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    // All picks are collected before the group is fetched or opened, so stopping halfway leaves
    // the drawing as it was.
    KoArray<KoDbFullSubentPath> paths;
    for (int i = 0; i < KoDbAssoc2dConstraintGroup::geometryCount(type); ++i) {
        KoDbFullSubentPath path;
        if (pickSubent(type, i, path) != KoAsk::kValue)
            return;
        paths.append(path);
    }
    double value = 0.0;
    // This relies on the order of the enum: the dimensional types have to stand at kLinearDim or
    // after it, and the geometric ones before it.
    if (type >= KoGeomConstraint::kLinearDim) {
        int rc = koedGetReal(L"\nDimension value <as drawn>: ", &value);
        if (rc == KoRes::kCancel)
            return;
        // An empty answer is passed on as 0, which is how "as drawn" reaches the group.
        if (rc != KoRes::kNorm)
            value = 0.0;
    }
    KoDbObjectId groupId;
    Kova::ErrorStatus es = kodbGetConstraintGroup(db, drawingSpaceId(db), KoGePlane::kXYPlane, true, groupId);
    KoDbObjectPointer<KoDbAssoc2dConstraintGroup> group;
    // Each step runs only if the one before it gave eOk, so es ends up holding the first failure,
    // and that is the one reported.
    if (es == Kova::eOk)
        es = group.open(groupId, KoDb::kForWrite);
    if (es == Kova::eOk)
        es = group->addGeometricalConstraint(type, paths, nullptr, value);
    if (es != Kova::eOk)
        reportFailure(L"Cannot add the constraint", es);
    else
        hostWrite(L"\nConstraint added.");
}

// The array's size is deduced, so one function serves both tables. The names are joined with
// single spaces into the keyword list, as in "Linear Aligned Horizontal".
template <size_t N> void askAndAdd(const Named (&kinds)[N], const wchar_t* prompt)
{
    std::wstring keywords;
    for (const Named& k : kinds)
        keywords += (keywords.empty() ? L"" : L" ") + std::wstring(k.name);
    std::wstring answer;
    if (askKeyword(prompt, keywords, answer) != KoAsk::kValue)
        return;
    // The match is exact, so the answer has to come back spelled as in the table. Names are unique
    // within a table, so one answer adds one constraint.
    for (const Named& k : kinds)
        if (answer == k.name)
            addConstraint(k.type);
}

void cmdGeomConstraint()
{
    askAndAdd(kGeometric, L"\nEnter constraint type [Horizontal/Vertical/Perpendicular/Tangent/Parallel/"
                          L"Smooth/Coincident/Collinear/Concentric/Symmetric/Equal/Fix]: ");
}

void cmdDimConstraint()
{
    askAndAdd(kDimensional,
              L"\nEnter constraint type [Linear/Aligned/Horizontal/Vertical/Angular/Radius/Diameter]: ");
}

// Lines drawn horizontal or vertical get that constraint.
void cmdAutoConstrain()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    kods_name ss{};
    if (koedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != KoRes::kNorm)
        return;
    KoDbObjectId groupId;
    KoDbObjectPointer<KoDbAssoc2dConstraintGroup> group;
    Kova::ErrorStatus es = kodbGetConstraintGroup(db, drawingSpaceId(db), KoGePlane::kXYPlane, true, groupId);
    if (es == Kova::eOk)
        es = group.open(groupId, KoDb::kForWrite);
    if (es != Kova::eOk) {
        // The ids are not needed here; the call is made so that the selection set is taken on this
        // path as it is on the normal one.
        takeSelectionIds(ss);
        reportFailure(L"Cannot constrain", es);
        return;
    }
    int added = 0;
    for (const KoDbObjectId& id : takeSelectionIds(ss)) {
        KoDbObjectPointer<KoDbLine> line(id, KoDb::kForRead);
        if (line.openStatus() != Kova::eOk)
            continue;
        const KoGeVector3d d = line->endPoint() - line->startPoint();
        // A line without length has no direction, yet would pass the horizontal test below, as 0
        // <= 0.
        if (d.isZeroLength())
            continue;
        Type type;
        // The tolerance grows with the line: one 1000 long may rise by up to 0.000001 and still
        // count as horizontal.
        if (std::fabs(d.y) <= 1e-9 * d.length())
            type = KoGeomConstraint::kHorizontal;
        else if (std::fabs(d.x) <= 1e-9 * d.length())
            type = KoGeomConstraint::kVertical;
        else
            continue;
        KoArray<KoDbFullSubentPath> paths;
        // A line has just the one edge, which the curve extension numbers 1.
        paths.append(KoDbFullSubentPath(id, KoDb::kEdgeSubentType, 1));
        // A line the group refuses is passed over without a message and is missing from the count.
        if (group->addGeometricalConstraint(type, paths) == Kova::eOk)
            ++added;
    }
    hostWrite(L"\n" + std::to_wstring(added) + L" constraint(s) added.");
}

// The geometric and dimensional commands each add one kind; their functions are made from
// the kind's place in the tables.
template <int I> void cmdGc() { addConstraint(kGeometric[I].type); }
template <int I> void cmdDc() { addConstraint(kDimensional[I].type); }

// The fold over the comma operator calls addCommand once for each index, in order: 0 gives
// gcHorizontal and 11 gives gcFix.
template <int... I> void addGc(KoEdCommandStack* stack, std::integer_sequence<int, I...>)
{
    (stack->addCommand(kHostCommandGroup, (L"gc" + std::wstring(kGeometric[I].name)).c_str(),
                       (L"gc" + std::wstring(kGeometric[I].name)).c_str(), Kova::kModal, &cmdGc<I>),
     ...);
}
// The same for the dimensional table, from dcLinear at 0 to dcDiameter at 6.
template <int... I> void addDc(KoEdCommandStack* stack, std::integer_sequence<int, I...>)
{
    (stack->addCommand(kHostCommandGroup, (L"dc" + std::wstring(kDimensional[I].name)).c_str(),
                       (L"dc" + std::wstring(kDimensional[I].name)).c_str(), Kova::kModal, &cmdDc<I>),
     ...);
}

} // namespace

void registerConstraintCommands()
{
    // Has to be set before the first coincident pick, which loads this string for its keywords.
    setModuleString(nullptr, 240, kCoincidentKeywords);
    // Without this, subentAt would find no extension on a curve and would take part 1 wherever the
    // user picked.
    registerAssocPersSubentIdPEs();
    KoEdCommandStack* stack = koedCommandStack();
    stack->addCommand(kHostCommandGroup, L"GeomConstraint", L"GeomConstraint", Kova::kModal, cmdGeomConstraint);
    stack->addCommand(kHostCommandGroup, L"DimConstraint", L"DimConstraint", Kova::kModal, cmdDimConstraint);
    // With this flag the command can work on objects selected before it was started.
    stack->addCommand(kHostCommandGroup, L"AutoConstrain", L"AutoConstrain", Kova::kUsePickSet, cmdAutoConstrain);
    // The number of commands comes from the table's size, so a new row gets its command without a
    // change here.
    addGc(stack, std::make_integer_sequence<int, std::size(kGeometric)>());
    addDc(stack, std::make_integer_sequence<int, std::size(kDimensional)>());
}

} // namespace kohost
