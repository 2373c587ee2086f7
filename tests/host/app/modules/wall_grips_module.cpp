// A sibling module as the walls' and multi-view blocks' own module is: it gives the base library's
// walls and multi-view block references their grips, built from OxaCore's grip toolkit, and adds
// ANCHORTAG, a symbol anchored along a line.
//   end grips: held to the wall's plane, with the wall's length and the sideways offset as typed
//              values (a typed value locks the grip onto a line, Tab goes to the other value);
//   width grip: on the wall's face, along the perpendicular between the baseline and the
//               wall's height, with the half width as its typed value;
//   a multi-view block reference: the offset grip of the view block it shows in plan, held to the
//               reference's plane, with the offset along its X and Y as typed values, and a
//               location grip on each attribute of that view block, with its X and Y offsets.
// SYMBOL places a symbol, anchored to another located object when one is picked (the detach grip
// of OxaCore then lets it go).
#include "EditDimensions/OxaGripDimensionsAngle.h"
#include "EditDimensions/OxaGripDimensionsLength.h"
#include "EditDimensions/OxaGripDimensionsPosition.h"
#include "MvBlockRef/OxaGripMvBlockRef.h"
#include "MvBlockRef/OxaGripMvBlockRefEdit.h"
#include "Grips/OxaGripConstrainToLineSegment.h"
#include "Grips/OxaGripConstrainToPlaneLineLine.h"
#include "OxaBaseServices.h"
#include "OxaDbAnchorEntToCurve.h"
#include "OxaDbAnchorEntToEnt.h"
#include "OxaDbGeo.h"
#include "OxaDbMvBlock.h"
#include "OxaDbWall.h"
#include "OxaEditDimension.h"
#include "OxaGrip.h"
#include "OxaGripManager.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbCurve.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdIo.h"
#include "ed/select/KoEdSelection.h"
#include "korx.h"
#include "kodb.h"

#include <cmath>
#include <vector>

// Exports the entry point under its plain, unmangled name.
#define APP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// One group holds both commands, so unloading removes them together.
constexpr const wchar_t* kGroup = L"OXAWALLGRIPS";

// One class serves all three grips of a wall. The part chosen at construction decides what move()
// changes; the base points and constraints come from the factory.
class WallGrip : public OxaGrip {
    KORX_DECLARE(WallGrip);

    enum Part { kStart, kEnd, kWidth };
    WallGrip(OxaGripFactory* factory, const OxaDbWall* wall, Part part) : OxaGrip(factory, wall), m_part(part) {}

    // Works out new end points or a new width from the wall's present values and passes everything
    // to set(), so the quantities a grip does not control stay as they are.
    Kova::ErrorStatus move(OxaDbEntity* entity, const KoGeVector3d& delta) override
    {
        OxaDbWall* wall = OxaDbWall::cast(entity);
        if (!wall)
            return Kova::eWrongObjectType;
        KoGePoint3d s = wall->startPoint(), e = wall->endPoint();
        double width = wall->width();
        // The width grip sits on the face, half the width from the middle of the baseline, so its
        // distance from that middle is doubled. For a 200 wide wall the grip starts 100 out;
        // dragged 50 further, it gives 2 * 150 = 300.
        if (m_part == kStart)
            s = s + delta;
        else if (m_part == kEnd)
            e = e + delta;
        else
            width = 2 * (basePoint() + delta).distanceTo(s + (e - s) * 0.5);
        // The result of set() is returned unchanged, so the caller learns when the wall refuses
        // the new values.
        return wall->set(s, e, width, wall->height());
    }
    const wchar_t* toolTip() override
    {
        return m_part == kWidth ? L"Wall width" : m_part == kStart ? L"Wall start" : L"Wall end";
    }

private:
    Part m_part;
};

class WallGripFactory : public OxaGripFactory {
public:
    WallGripFactory() : OxaGripFactory(L"OxaWallGrips", OxaDbWall::desc(), true) {}

    // Makes the two end grips in a loop and then the width grip. Each one is given its constraint
    // and dimensions before it goes into the array.
    Kova::ErrorStatus createGrips(const OxaDbEntity* entity, double, const KoGeVector3d& viewDir,
                                  OxaGripPointArray2& grips) override
    {
        const OxaDbWall* wall = OxaDbWall::cast(entity);
        if (!wall)
            return Kova::eWrongObjectType;
        const KoGeVector3d z(0, 0, 1);
        for (WallGrip::Part part : {WallGrip::kStart, WallGrip::kEnd}) {
            const KoGePoint3d at = part == WallGrip::kEnd ? wall->endPoint() : wall->startPoint();
            const KoGePoint3d other = part == WallGrip::kEnd ? wall->startPoint() : wall->endPoint();
            // The direction runs from the opposite end towards this one, so dragging outwards
            // counts as positive at both ends. For a wall from (0, 0) to (5000, 0) it is (1, 0, 0)
            // at the end and (-1, 0, 0) at the start, with the sideways direction turning to
            // match.
            const KoGeVector3d along = (at - other).normal();
            const KoGeVector3d side = z.crossProduct(along);
            auto* grip = new WallGrip(this, wall, part);
            grip->setBasePoint(at);
            grip->setConstraint(new OxaGripConstrainToPlaneLineLine(grip, along, side, z));
            OxaRefPtr<OxaGripDimSetValue> length(new OxaGripDimSetValue(grip));
            OxaRefPtr<OxaGripDimSetValue> offset(new OxaGripDimSetValue(grip));
            // The dimensions start from the opposite end, so the first typed value is the wall's
            // whole length and not a change to it: 5000 in the example keeps the end in place,
            // 6000 moves it out by 1000.
            grip->appendDimensions(
                new OxaGripDimensionsPosition(grip, length, offset, other, along, side, viewDir, 1.0, false));
            grips.appendIfVisible(grip, viewDir);
        }
        const KoGePoint3d mid = wall->startPoint() + (wall->endPoint() - wall->startPoint()) * 0.5;
        // The cross product gives the horizontal direction to the left of the line from start to
        // end, and the width grip stands on that face.
        const KoGeVector3d side = z.crossProduct((wall->endPoint() - wall->startPoint()).normal());
        auto* grip = new WallGrip(this, wall, WallGrip::kWidth);
        // Half the width from the baseline is the position move() relies on when it doubles the
        // distance.
        grip->setBasePoint(mid + side * (wall->width() / 2));
        // The segment begins on the baseline, so the grip is not carried to the other face, and
        // ends at the wall's height. With a height of 3000 the half width reaches at most 3000, a
        // width of 6000.
        grip->setConstraint(new OxaGripConstrainToLineSegment(grip, mid, mid + side * wall->height(), z));
        OxaRefPtr<OxaGripDimSetValue> half(new OxaGripDimSetValue(grip));
        // Measured from the middle of the baseline, the typed value is the half width: 150 gives a
        // wall 300 wide.
        grip->appendDimensions(new OxaGripDimensionsLength(grip, half, mid, side, z, viewDir, 0.0, 0, 3));
        grips.appendIfVisible(grip, viewDir);
        return Kova::eOk;
    }
};

KORX_DEFINE_NAMED(WallGrip, OxaGrip, L"OxaGripWall")

// The reference shows its view block in place until its offset is first moved: the instance that
// keeps the offset is made then.
class ViewBlockOffsetGrip : public OxaGripMvBlockRefViewblockOffset {
public:
    using OxaGripMvBlockRefViewblockOffset::OxaGripMvBlockRefViewblockOffset;
    Kova::ErrorStatus move(OxaDbEntity* entity, const KoGeVector3d& delta) override
    {
        OxaDbMvBlockRef* ref = OxaDbMvBlockRef::cast(entity);
        // The instance is added only when the reference is open for write and has none for this
        // view block yet, so later moves reuse the first one. It must exist before the base
        // class's move is called, which comes last in every case.
        if (ref && ref->isWriteEnabled() && !ref->getViewBlock(viewBlockId()))
            ref->addViewBlock(viewBlockId());
        return OxaGripMvBlockRefViewblockOffset::move(entity, delta);
    }
};

class MvBlockGripFactory : public OxaGripFactory {
public:
    MvBlockGripFactory() : OxaGripFactory(L"OxaWallGrips", OxaDbMvBlockRef::desc(), true) {}

    // Finds the view block shown in plan for this view direction and makes its offset grip. When
    // the reference keeps an instance of that block, each of its attributes gets a location grip
    // and a rotation grip too.
    Kova::ErrorStatus createGrips(const OxaDbEntity* entity, double, const KoGeVector3d& viewDir,
                                  OxaGripPointArray2& grips) override
    {
        const OxaDbMvBlockRef* ref = OxaDbMvBlockRef::cast(entity);
        if (!ref)
            return Kova::eWrongObjectType;
        const KoDbObjectId block = ref->viewBlockFor(OxaDispRepKind::kPlan, viewDir);
        // A reference that shows no block in this view simply has no grips.
        if (block.isNull())
            return Kova::eOk;
        // The name stays empty when the block cannot be opened, and the grip is made all the same.
        // The scope closes the block before the grips are built.
        std::wstring name;
        {
            KoDbObjectPointer<KoDbBlockTableRecord> btr(block, KoDb::kForRead);
            if (btr.openStatus() == Kova::eOk)
                name = btr->name();
        }
        KoGeMatrix3d ecs;
        ref->getEcs(ecs);
        // The axes are normalized because typed distances are measured along them and a scale in
        // the matrix would distort those. The normal is then derived from the two axes.
        const KoGeVector3d x = KoGeVector3d(1, 0, 0).transformBy(ecs).normal();
        const KoGeVector3d y = KoGeVector3d(0, 1, 0).transformBy(ecs).normal();
        const KoGeVector3d z = x.crossProduct(y);
        // Null until an instance has been made for this block; the offset then counts as zero and
        // the grip stands on the reference's own position.
        const OxaMvBlockViewInstance* inst = ref->getViewBlock(block);
        const KoGeVector3d offset = inst ? inst->offset() : KoGeVector3d(0, 0, 0);
        auto* grip = new ViewBlockOffsetGrip(this, ref, block, OxaRmCString(name.c_str()), 6, offset, x, y, z);
        // The offset is added in world directions: a reference at (100, 0, 0) with an offset of
        // (0, 50, 0) has its grip at (100, 50, 0).
        grip->setBasePoint(ref->position() + offset);
        grip->setConstraint(new OxaGripConstrainToPlaneLineLine(grip, x, y, z));
        OxaRefPtr<OxaGripDimSetValue> dx(new OxaGripDimSetValue(grip));
        OxaRefPtr<OxaGripDimSetValue> dy(new OxaGripDimSetValue(grip));
        // Measured from the reference's position and not from the grip, so the typed values are
        // the whole offset along x and y. Entering 50 twice sets 50, it does not add up to 100.
        grip->appendDimensions(new OxaGripDimensionsPosition(grip, dx, dy, ref->position(), x, y, viewDir, 1.0, false));
        grips.appendIfVisible(grip, viewDir);
        // The attributes are kept by the instance, so without one the offset grip is the only
        // grip.
        if (!inst)
            return Kova::eOk;
        // Read from right to left: the scale applies first, then the reference's placement, then
        // the offset. An attribute at (10, 0, 0) with a scale of 2, a placement at (100, 0, 0) and
        // an offset of (0, 50, 0) ends up at (120, 50, 0). In another order the offset would be
        // scaled or turned as well.
        const KoGeMatrix3d place = KoGeMatrix3d::translation(offset) * ecs * ref->scaleFactorsMatrix();
        for (int i = 0; i < inst->numAttributes(); ++i) {
            const OxaMvBlockAttribute* attr = inst->attributeAt(i);
            const KoGePoint3d at = place * attr->attributeForRead()->position();
            auto* loc = new OxaGripMvBlockRefAttributeLocation(this, ref, block, i, OxaRmCString(attr->name().c_str()),
                                                               10 + i, x, y);
            loc->setBasePoint(at);
            loc->setConstraint(new OxaGripConstrainToPlaneLineLine(loc, x, y, z));
            // These dimension values are specific to an attribute's X and Y, unlike the plain ones
            // of the offset grip. They are measured from the attribute's present position, so they
            // start at zero.
            OxaRefPtr<OxaGripDimSetValue> ax(new OxaGripDimSetValueMvBlkRefAttrbLocationX(loc));
            OxaRefPtr<OxaGripDimSetValue> ay(new OxaGripDimSetValueMvBlkRefAttrbLocationY(loc));
            loc->appendDimensions(new OxaGripDimensionsPosition(loc, ax, ay, at, x, y, viewDir, 1.0, false));
            grips.appendIfVisible(loc, viewDir);
            // The rotation grip stands ten units from the attribute along its baseline.
            const double angle = attr->attributeForRead()->rotation();
            // With a rotation of zero the handle lies ten units along x; at a quarter turn it lies
            // ten units along y.
            const KoGePoint3d handle = at + (x * std::cos(angle) + y * std::sin(angle)) * 10.0;
            auto* turn = new OxaGripMvBlockRefAttributeRotation(
                this, ref, block, i, OxaRmCString(attr->name().c_str()), 30 + i, at, handle, x);
            turn->setBasePoint(handle);
            OxaRefPtr<OxaGripDimSetValue> rotation(new OxaGripDimSetValueMvBlkRefAttrbRotation(turn));
            // The angle is taken about the attribute's position, from the point ten units along x
            // to the handle, so it corresponds to the attribute's rotation in the reference's
            // plane.
            turn->appendDimensions(new OxaGripDimensionsAngle(turn, rotation, at + x * 10.0, handle, handle, at, z,
                                                              viewDir, 1.0, 0, 3));
            grips.appendIfVisible(turn, viewDir);
        }
        return Kova::eOk;
    }
};

// Holds only the factories the grip manager accepted, which are the ones the unload branch has to
// withdraw.
std::vector<OxaGripFactory*> g_factories;

// A symbol one unit wide on a picked line, anchored at a distance from its start.
void anchorTag()
{
    kods_name name{};
    kods_point pick{};
    if (koedEntSel(L"\nSelect the line to tag: ", name, pick) != KoRes::kNorm)
        return;
    KoDbObjectId curve;
    // The curve test goes through the id's class, so the picked object is not opened for it.
    if (kodbGetObjectId(curve, name) != Kova::eOk || !curve.objectClass() ||
        !curve.objectClass()->isDerivedFrom(KoDbCurve::desc())) {
        kohost::hostWrite(L"\nOnly a curve takes an anchored tag.\n");
        return;
    }
    double offset = 0;
    if (koedGetDist(nullptr, L"\nDistance from the start: ", &offset) != KoRes::kNorm)
        return;
    auto* tag = new OxaDbGeoSymbol();
    KoDbObjectId id;
    {
        // The tag is added to the database that holds the picked curve, in that database's current
        // space.
        KoDbObjectPointer<KoDbBlockTableRecord> space(curve.database()->currentSpaceId(), KoDb::kForWrite);
        if (space.openStatus() != Kova::eOk || space->appendKoDbEntity(id, tag) != Kova::eOk) {
            // Nothing owns the tag after a failed append, so it is deleted here.
            delete tag;
            kohost::hostWrite(L"\nThe tag could not be added.\n");
            return;
        }
        tag->setDatabaseDefaults();
        // Closed here because the tag is opened again below through its id for the anchoring.
        tag->close();
    }
    KoDbObjectPointer<OxaDbGeo> geo(id, KoDb::kForWrite);
    // The anchor comes first and anchorChanged() is called only when it was accepted; the message
    // of success needs both.
    if (geo->setAnchor(new OxaDbAnchorEntToCurve(curve, OxaAnchorToCurveX::kFromStart, offset)) != Kova::eOk ||
        geo->anchorChanged() != Kova::eOk) {
        kohost::hostWrite(L"\nThe tag could not be anchored.\n");
        return;
    }
    kohost::hostWrite(L"\nTag #" + id.handle().ascii() + L" anchored.\n");
}

// A symbol at a point, anchored to the located object picked, or free.
void symbol()
{
    kods_point at{};
    koedInitGet(KoRsg::kNoNull, nullptr);
    if (koedGetPoint(nullptr, L"\nLocation of the symbol: ", at) != KoRes::kNorm)
        return;
    kods_name name{};
    kods_point pick{};
    KoDbObjectId target;
    koedInitGet(0, L"None");
    // Three outcomes matter: a picked object becomes the target, the keyword None leaves the
    // target null for a free symbol, and anything else, such as a cancel, ends the command before
    // a symbol is made.
    const int picked = koedEntSel(L"\nSelect the object to anchor it to or [None]: ", name, pick);
    if (picked == KoRes::kNorm) {
        // The target must be a located object itself, which is narrower than the curve ANCHORTAG
        // accepts.
        if (kodbGetObjectId(target, name) != Kova::eOk || !target.objectClass() ||
            !target.objectClass()->isDerivedFrom(OxaDbGeo::desc())) {
            kohost::hostWrite(L"\nOnly a located object takes an anchored symbol.\n");
            return;
        }
    } else if (picked != KoRes::kKeyword)
        return;
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    auto* sym = new OxaDbGeoSymbol();
    KoDbObjectId id;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> space(db->currentSpaceId(), KoDb::kForWrite);
        if (space.openStatus() != Kova::eOk || space->appendKoDbEntity(id, sym) != Kova::eOk) {
            delete sym;
            kohost::hostWrite(L"\nThe symbol could not be added.\n");
            return;
        }
        sym->setDatabaseDefaults();
        // The picked location is set before the anchor is, and for a free symbol it is the only
        // placement it gets.
        sym->setLocation(KoGePoint3d(at[0], at[1], at[2]));
        if (!target.isNull() && sym->setAnchorObject(new OxaDbAnchorEntToEnt(OxaDbObjectId(target))) != Kova::eOk) {
            // The symbol already belongs to the drawing at this point, so it is erased and closed;
            // deleting it is right only in the failed append above.
            sym->erase();
            sym->close();
            kohost::hostWrite(L"\nThe symbol could not be anchored.\n");
            return;
        }
        sym->close();
    }
    kohost::hostWrite(L"\nSymbol #" + id.handle().ascii() + (target.isNull() ? L" placed.\n" : L" anchored.\n"));
}

} // namespace

APP_EXPORT KoRx::AppRetCode korxEntryPoint(KoRx::AppMsgCode msg, void*)
{
    switch (msg) {
    case KoRx::kInitAppMsg: {
        OxaBaseServices* services = OxaBaseServices::service();
        if (!services || !services->gripManager())
            return KoRx::kRetError; // the grips are made with OxaCore's toolkit
        // The casts give both list elements the same pointer type, without which the type of the
        // braced list could not be deduced.
        for (OxaGripFactory* factory : {static_cast<OxaGripFactory*>(new WallGripFactory()),
                                        static_cast<OxaGripFactory*>(new MvBlockGripFactory())}) {
            // Each factory is registered by itself: a refused one is deleted at once, while the
            // other and the commands are still added.
            if (services->gripManager()->registerGripClassFactory(factory) == Kova::eOk)
                g_factories.push_back(factory);
            else
                delete factory;
        }
        koedCommandStack()->addCommand(kGroup, L"ANCHORTAG", L"ANCHORTAG", Kova::kModal, anchorTag);
        koedCommandStack()->addCommand(kGroup, L"SYMBOL", L"SYMBOL", Kova::kModal, symbol);
        return KoRx::kRetOK;
    }
    case KoRx::kUnloadAppMsg:
        // The commands are removed before the factories, so no command starts during the rest of
        // the unload.
        koedCommandStack()->removeGroup(kGroup);
        // A manager that ended first deleted the factories it held.
        if (OxaBaseServices* services = OxaBaseServices::service())
            for (OxaGripFactory* factory : g_factories)
                if (services->gripManager()->unRegisterGripClassFactory(factory) == Kova::eOk)
                    delete factory;
        // The stored pointers are of no further use, whether the factories were deleted here or by
        // the manager, so the list is emptied.
        g_factories.clear();
        return KoRx::kRetOK;
    default:
        return KoRx::kRetOK;
    }
}
