// LINE, CIRCLE, ARC, PLINE, TEXT, ATTDEF, BLOCK, INSERT: plain geometry in the current space.
#include "KoCmdDraw.h"

#include "../db/entities/KoDbEntityGeom.h"
#include "KoCmdSupport.h"
#include "KoText.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbIdMapping.h"
#include "db/KoDbSymbolUtilities.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbArc.h"
#include "db/entities/KoDbAttribute.h"
#include "db/entities/KoDbAttributeDefinition.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbLine.h"
#include "db/entities/KoDbPolyline.h"
#include "db/entities/KoDbText.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdInput.h"
#include "ed/select/KoEdSelection.h"
#include "ed/jig/KoEdJig.h"
#include "ed/jig/KoEdView.h"
#include "ed/KoEdIo.h"
#include "ge/KoGeCircArc3d.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePoint2d.h"
#include "ge/KoGeScale3d.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace kohost {

namespace {

// New curves and texts lie in the XY plane of the current UCS.
KoGeVector3d ucsNormal()
{
    // A vector takes on the rotation of the matrix but not its shift, and normal() brings the
    // result to unit length.
    return (ucsToWorld() * KoGeVector3d::kZAxis).normal();
}

// Where a text goes, as TEXT and ATTDEF ask it; the rotation is typed from the UCS's X axis.
struct TextPlacement {
    // The point is in world coordinates, and the rotation is in radians.
    KoGePoint3d at;
    double height = 0, rotation = 0;
};

// A false result means that the user stopped or gave no usable answer. The placement may then be
// half filled and must not be used.
bool askTextPlacement(KoDbDatabase* db, TextPlacement& p)
{
    if (askPoint(L"\nSpecify start point of text: ", p.at) != KoAsk::kValue)
        return false;
    // The drawing's current text size is the default. The callers store the accepted height back,
    // so the next text offers it again.
    p.height = db->textsize();
    if (askDistance(L"\nSpecify height <" + lengthText(p.height) + L">: ", p.height, &p.at,
                    KoRsg::kNoZero | KoRsg::kNoNeg, &p.height) != KoAsk::kValue)
        return false;
    // No flags are set, so zero, a negative angle and an empty answer are all let through; the
    // empty one is taken as 0 below.
    koedInitGet(0, nullptr);
    kods_point b;
    // The angle request wants its base point in the UCS, while the placement holds a world point.
    toUcs(p.at, b);
    const int rc = koedGetAngle(b, L"\nSpecify rotation angle of text <0>: ", &p.rotation);
    if (rc == KoRes::kNone)
        p.rotation = 0;
    return rc == KoRes::kNorm || rc == KoRes::kNone;
}

// The text lies in the UCS's XY plane; its rotation, typed from the UCS's X axis, is kept from
// the X axis of its own plane.
void placeInUcs(KoDbText& t, double rotation)
{
    const KoGeVector3d normal = ucsNormal();
    const KoGeVector3d ucsX = ucsToWorld() * KoGeVector3d::kXAxis;
    // The X axis of the text's own plane follows from the normal alone and need not match the
    // UCS's X axis. Crossing the normal with it gives the Y axis that the angle below is measured
    // towards.
    const KoGeVector3d ownX = ent::ocsToWcs(normal) * KoGeVector3d::kXAxis, ownY = normal.crossProduct(ownX);
    t.setNormal(normal);
    // The arctangent is the angle from the plane's own X axis to the UCS's. With the UCS turned 30
    // degrees about the world's Z axis, a typed 45 degrees is stored as 75.
    t.setRotation(rotation + std::atan2(ucsX.dotProduct(ownY), ucsX.dotProduct(ownX)));
}

} // namespace

void cmdAttdef()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    // The modes are off at the start of each run; nothing is kept from the last attribute.
    bool invisible = false, constant = false, verify = false, preset = false;
    const auto yn = [](bool on) { return on ? L"Y" : L"N"; };
    for (;;) {
        hostWrite(std::wstring(L"\nCurrent attribute modes: Invisible=") + yn(invisible) + L" Constant=" + yn(constant) +
                  L" Verify=" + yn(verify) + L" Preset=" + yn(preset) + L"\n");
        std::wstring mode;
        const KoAsk a = askKeyword(L"\nEnter an option to change [Invisible/Constant/Verify/Preset] <done>: ",
                                   L"Invisible Constant Verify Preset", mode);
        if (a == KoAsk::kStop)
            return;
        if (a == KoAsk::kNone)
            break;
        // A reference, so that flipping it changes the mode that was named. Whatever is not one of
        // the first three counts as Preset, which holds as long as only the offered keywords come
        // back.
        bool& flag = mode == L"Invisible" ? invisible : mode == L"Constant" ? constant : mode == L"Verify" ? verify : preset;
        flag = !flag;
    }
    std::wstring tag;
    // An invalid tag is asked for again, while an empty or stopped answer ends the command.
    for (;;) {
        if (askText(L"\nEnter attribute tag name: ", tag, false) != KoAsk::kValue)
            return;
        if (kodbSNValid(tag.c_str(), 0) == KoRes::kNorm)
            break;
        hostWrite(L"\nA tag is a name without spaces or the characters < > / \\ \" : ; ? * | , = `.\n");
    }
    std::wstring prompt, value;
    // INSERT does not ask for a constant value, so a constant attribute needs no prompt. An empty
    // prompt or value is accepted; only a stop ends the command.
    if (!constant && askText(L"\nEnter attribute prompt: ", prompt) == KoAsk::kStop)
        return;
    if (askText(constant ? L"\nEnter attribute value: " : L"\nEnter default attribute value: ", value) == KoAsk::kStop)
        return;
    TextPlacement place;
    if (!askTextPlacement(db, place))
        return;
    // Stored only after the last question, so a command stopped earlier leaves the default height
    // alone.
    db->setTextsize(place.height);
    auto def = std::make_unique<KoDbAttributeDefinition>(place.at, value.c_str(), tag.c_str(), prompt.c_str(), place.height);
    placeInUcs(*def, place.rotation);
    def->setInvisible(invisible);
    def->setConstant(constant);
    def->setVerifiable(verify);
    def->setPreset(preset);
    // Ownership passes on with release(), so def must not be used after this.
    appendToCurrentSpace(def.release());
}

// All questions come before the first change to the drawing. Then the record is made or the old
// one looked up, the selection is copied in, the old contents are erased, and the copies are moved
// and the originals erased. Copying before erasing means that a failed copy leaves both the old
// definition and the selected objects in place.
void cmdBlock()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    std::wstring name;
    if (askText(L"\nEnter block name: ", name, false) != KoAsk::kValue)
        return;
    // Names that begin with an asterisk belong to layouts and anonymous blocks, so a user's block
    // may not take one.
    if (kodbSNValid(name.c_str(), 0) != KoRes::kNorm || name[0] == L'*') {
        hostWrite(L"\n\"" + name + L"\" is not a valid block name.\n");
        return;
    }
    KoDbObjectId existing;
    {
        // The inner scope closes the table again, so that it can be opened for writing further
        // down.
        KoDbObjectPointer<KoDbBlockTable> table(db->blockTableId(), KoDb::kForRead);
        if (table.openStatus() != Kova::eOk)
            return;
        // The status is not needed: existing stays null when there is no such block, and that is
        // what is tested next.
        table->getAt(name.c_str(), existing);
    }
    if (!existing.isNull()) {
        KoDbObjectPointer<KoDbBlockTableRecord> old(existing, KoDb::kForRead);
        // The contents of a layout or of an external reference are not this command's to replace.
        if (old.openStatus() != Kova::eOk || old->isLayout() || old->isFromExternalReference()) {
            hostWrite(L"\nBlock \"" + name + L"\" cannot be redefined.\n");
            return;
        }
        std::wstring answer;
        const KoAsk a = askKeyword(L"\nBlock \"" + name + L"\" already exists. Redefine it? [Yes/No] <No>: ", L"Yes No",
                                   answer);
        // An empty answer counts as No, as the prompt says.
        if (a != KoAsk::kValue || answer != L"Yes")
            return;
    }
    KoGePoint3d base;
    if (askPoint(L"\nSpecify insertion base point: ", base) != KoAsk::kValue)
        return;
    kods_name ss;
    if (koedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != KoRes::kNorm)
        return;
    KoDbObjectIdArray ids;
    for (const KoDbObjectId& id : takeSelectionIds(ss))
        ids.append(id);
    // Nothing has been changed yet, so an empty selection simply ends the command.
    if (ids.isEmpty())
        return;
    KoDbObjectId blockId = existing;
    KoDbObjectIdArray replaced;
    if (blockId.isNull()) {
        auto* record = new KoDbBlockTableRecord();
        record->setName(name.c_str());
        KoDbObjectPointer<KoDbBlockTable> table(db->blockTableId(), KoDb::kForWrite);
        // Until the table has taken the record it belongs to this function, which deletes it if
        // the table does not open or refuses it.
        if (table.openStatus() != Kova::eOk || table->add(blockId, record) != Kova::eOk) {
            delete record;
            hostWrite(L"\nThe block could not be made.\n");
            return;
        }
        // From here the database owns the record. It is closed, not deleted, so that the copying
        // below can open it.
        record->close();
    } else {
        KoDbObjectPointer<KoDbBlockTableRecord> old(existing, KoDb::kForRead);
        if (old.openStatus() != Kova::eOk) {
            reportFailure(L"The block could not be redefined", old.openStatus());
            return;
        }
        // Listed before the copying, because afterwards the old contents could not be told from
        // the new ones in the same record.
        replaced = old->entityIds();
    }
    // The objects keep their shape at the block's own coordinates, the base point its origin.
    KoDbIdMapping map;
    // The map records which copy belongs to which selected object; the loop further down needs it
    // to find them.
    if (Kova::ErrorStatus es = db->deepCloneObjects(ids, blockId, map)) {
        reportFailure(L"The objects could not be copied into the block", es);
        return;
    }
    // The new objects replace the old ones, once they are in; the references show them from now on.
    for (const KoDbObjectId& id : replaced)
        if (!id.isErased())
            eraseObject(id);
    // With a base point of (10,5) everything moves by (-10,-5), so an object at (12,5) ends up at
    // (2,0) in the block.
    const KoGeMatrix3d toBlock = KoGeMatrix3d::translation(KoGePoint3d::kOrigin - base);
    for (const KoDbObjectId& id : ids) {
        // Only the key is filled in; compute looks it up and supplies the copy's id.
        KoDbIdPair pair(id, KoDbObjectId(), false);
        // An object that has no copy is skipped before the erase below, so it stays in the
        // drawing.
        if (!map.compute(pair) || pair.value().isNull())
            continue;
        KoDbObjectPointer<KoDbEntity> copy(pair.value(), KoDb::kForWrite);
        if (copy.openStatus() == Kova::eOk)
            copy->transformBy(toBlock);
        // The original goes and no reference takes its place: the objects show again once the
        // block is inserted.
        eraseObject(id);
    }
    hostWrite(L"\nBlock \"" + name + L"\" defined.\n");
}

namespace {

// Drags a block reference by its insertion point.
class InsertJig : public KoEdJig {
public:
    // The jig does not own the reference, which has to outlive it.
    explicit InsertJig(KoDbBlockReference* ref) : m_ref(ref) {}
    DragStatus sampler() override
    {
        KoGePoint3d p;
        const DragStatus st = acquirePoint(p);
        if (st == kNormal) {
            // The first sample counts as a move even if it equals the position the reference
            // starts with; otherwise a reference made at the origin would report no change when
            // the cursor is there. Later samples at the same point need no redraw.
            if (p.isEqualTo(m_ref->position()) && m_moved)
                return kNoChange;
            m_ref->setPosition(p);
            m_moved = true;
        }
        return st;
    }
    // sampler has already moved the reference, so there is nothing left to do here.
    bool update() override { return true; }
    KoDbEntity* entity() const override { return m_ref; }

private:
    KoDbBlockReference* m_ref;
    bool m_moved = false;
};

// The next vertex of a line or polyline from `from`: kNorm with the point, kKeyword
// with "Close" or "Undo", or the request's other results.
int askNextPoint(const KoGePoint3d& from, bool canClose, KoGePoint3d& next, std::wstring& keyword)
{
    // Close is offered only when the caller has enough points to close; Undo is offered every
    // time.
    koedInitGet(0, canClose ? L"Close Undo" : L"Undo");
    kods_point b, r{};
    // The request works in UCS coordinates, so the base goes in converted and the answer is
    // converted back to the world.
    toUcs(from, b);
    int rc = koedGetPoint(b, canClose ? L"\nSpecify next point or [Close/Undo]: " : L"\nSpecify next point or [Undo]: ",
                          r);
    if (rc == KoRes::kNorm)
        next = fromUcs(r);
    if (rc == KoRes::kKeyword) {
        // The request says only that a keyword was typed; its text has to be fetched separately.
        wchar_t kw[64] = {};
        koedGetInput(kw, 64);
        keyword = kw;
    }
    return rc;
}

} // namespace

void cmdLine()
{
    KoGePoint3d first;
    if (askPoint(L"\nSpecify first point: ", first) != KoAsk::kValue)
        return;
    // A segment keeps its start as well as its id, so that an undo knows where drawing goes on
    // from.
    struct Segment {
        KoDbObjectId id;
        KoGePoint3d from;
    };
    std::vector<Segment> made;
    KoGePoint3d last = first;
    for (;;) {
        KoGePoint3d next;
        std::wstring kw;
        // Two segments give three points, the fewest that a closing line can turn into a figure.
        int rc = askNextPoint(last, made.size() >= 2, next, kw);
        if (rc == KoRes::kKeyword) {
            if (kw == L"Close") {
                appendToCurrentSpace(new KoDbLine(last, first));
                return;
            }
            if (made.empty()) {
                hostWrite(L"\nNothing to undo.\n");
                continue;
            }
            // After A to B to C, an undo erases the line from B to C and goes on from B.
            eraseObject(made.back().id);
            last = made.back().from;
            made.pop_back();
            continue;
        }
        // An empty answer and a cancel end the command alike. The lines drawn so far stay, as each
        // was added when its point was given.
        if (rc != KoRes::kNorm)
            return;
        // The start stays where it was, and the point is asked for again.
        if (next.isEqualTo(last)) {
            hostWrite(L"\nThe line would have no length.\n");
            continue;
        }
        KoDbObjectId id = appendToCurrentSpace(new KoDbLine(last, next));
        // Without an id the segment could not be undone later, so a failed append ends the
        // command.
        if (id.isNull())
            return;
        made.push_back({id, last});
        last = next;
    }
}

void cmdCircle()
{
    KoGePoint3d center;
    if (askPoint(L"\nSpecify center point for circle: ", center) != KoAsk::kValue)
        return;
    // The flags turn down an empty answer, zero and negative values, none of which gives a circle.
    koedInitGet(KoRsg::kNoNull | KoRsg::kNoZero | KoRsg::kNoNeg, L"Diameter");
    kods_point b;
    toUcs(center, b);
    double radius = 0;
    int rc = koedGetDist(b, L"\nSpecify radius of circle or [Diameter]: ", &radius);
    // Diameter is the only keyword on offer, so its text need not be read.
    if (rc == KoRes::kKeyword) {
        double diameter = 0;
        if (askDistance(L"\nSpecify diameter of circle: ", diameter, &center,
                        KoRsg::kNoNull | KoRsg::kNoZero | KoRsg::kNoNeg) != KoAsk::kValue)
            return;
        radius = diameter / 2;
    } else if (rc != KoRes::kNorm) {
        return;
    }
    appendToCurrentSpace(new KoDbCircle(center, ucsNormal(), radius));
}

void cmdArc()
{
    KoGePoint3d s, m, e;
    if (askPoint(L"\nSpecify start point of arc: ", s) != KoAsk::kValue)
        return;
    if (askPoint(L"\nSpecify second point of arc: ", m, &s) != KoAsk::kValue)
        return;
    if (askPoint(L"\nSpecify end point of arc: ", e, &m) != KoAsk::kValue)
        return;
    // Worked out in the arc's own coordinates: it lies in the UCS's XY plane.
    const KoGeVector3d normal = ucsNormal();
    const KoGeMatrix3d toWorld = ent::ocsToWcs(normal), toOcs = toWorld.inverse();
    s = toOcs * s, m = toOcs * m, e = toOcs * e;
    // The circle is worked out at height 0, so points at different heights still give a flat arc.
    // The centre gets the start point's height back when the arc is made.
    const KoGePoint3d flat[3] = {{s.x, s.y, 0}, {m.x, m.y, 0}, {e.x, e.y, 0}};
    KoGeCircArc3d through(flat[0], flat[1], flat[2]);
    // A radius that is not positive is taken as the sign that no circle passes through the points.
    if (through.radius() <= 0) {
        hostWrite(L"\nThe three points lie on one line: no arc goes through them.\n");
        return;
    }
    // Arcs run counter-clockwise about their normal; points given clockwise swap their ends.
    KoGePoint3d c = through.center();
    // The cross product of the two steps, positive for a left turn. (1,0), (0,1), (-1,0) gives
    // (-1)(-1) - (1)(-1) = 2, so the angles stay 0 and pi. The same points backwards give -2, and
    // the swap leads to the same arc.
    double turn = (m.x - s.x) * (e.y - m.y) - (m.y - s.y) * (e.x - m.x);
    double a0 = std::atan2(s.y - c.y, s.x - c.x), a1 = std::atan2(e.y - c.y, e.x - c.x);
    if (turn < 0)
        std::swap(a0, a1);
    appendToCurrentSpace(new KoDbArc(toWorld * KoGePoint3d(c.x, c.y, s.z), normal, through.radius(), a0, a1));
}

void cmdPline()
{
    KoGePoint3d first;
    if (askPoint(L"\nSpecify start point: ", first) != KoAsk::kValue)
        return;
    // The points are only collected, in world coordinates, and nothing is drawn until the end, so
    // an undo just drops the last one.
    std::vector<KoGePoint3d> pts{first};
    bool closed = false;
    for (;;) {
        KoGePoint3d next;
        std::wstring kw;
        // Three points are needed before closing makes sense.
        int rc = askNextPoint(pts.back(), pts.size() >= 3, next, kw);
        if (rc == KoRes::kKeyword) {
            if (kw == L"Close") {
                closed = true;
                break;
            }
            // The start point cannot be undone; the command keeps at least that one.
            if (pts.size() > 1)
                pts.pop_back();
            else
                hostWrite(L"\nNothing to undo.\n");
            continue;
        }
        // An empty answer finishes the polyline, whereas a cancel below drops it whole, since
        // nothing has been added yet.
        if (rc == KoRes::kNone)
            break;
        if (rc != KoRes::kNorm)
            return;
        pts.push_back(next);
    }
    // Reached when the user finishes right after the start point.
    if (pts.size() < 2) {
        hostWrite(L"\nA polyline needs two points.\n");
        return;
    }
    // The vertices in the polyline's own coordinates: it lies in the UCS's XY plane.
    auto pl = std::make_unique<KoDbPolyline>();
    const KoGeVector3d normal = ucsNormal();
    const KoGeMatrix3d toOcs = ent::ocsToWcs(normal).inverse();
    pl->setNormal(normal);
    for (unsigned i = 0; i < pts.size(); ++i) {
        // A vertex keeps only x and y in the polyline's plane; the height is held once for all of
        // them, as the elevation.
        const KoGePoint3d q = toOcs * pts[i];
        pl->addVertexAt(i, KoGePoint2d(q.x, q.y));
    }
    // The first point stands for all: in a plane at height 5 the elevation is 5, and a later point
    // given off that plane is brought down to it.
    pl->setElevation((toOcs * first).z);
    pl->setClosed(closed);
    appendToCurrentSpace(pl.release());
}

void cmdText()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    TextPlacement place;
    if (!askTextPlacement(db, place))
        return;
    std::wstring text;
    if (askText(L"\nEnter text: ", text) != KoAsk::kValue)
        return;
    // As in ATTDEF, the height becomes the new default only once every question has been answered.
    db->setTextsize(place.height);
    // The 0 is a placeholder rotation; placeInUcs sets the real one together with the normal.
    auto* t = new KoDbText(place.at, text.c_str(), place.height, 0);
    placeInUcs(*t, place.rotation);
    appendToCurrentSpace(t);
}

namespace {

// The block of that name, brought in from the drawing file of that name when the
// drawing has no such block yet.
KoDbObjectId findOrLoadBlock(KoDbDatabase* db, const std::wstring& name)
{
    {
        // A block already in the drawing wins over a file of the same name, and the scope closes
        // the table before any file is read.
        KoDbObjectPointer<KoDbBlockTable> table(db->blockTableId(), KoDb::kForRead);
        KoDbObjectId id;
        if (table.openStatus() == Kova::eOk && table->getAt(name.c_str(), id) == Kova::eOk)
            return id;
    }
    std::filesystem::path file(toUtf8(name));
    // "chair" becomes "chair.dwg", but "chair.v2" already counts as having an extension and is
    // looked for as it stands.
    if (file.extension().empty())
        file += ".dwg";
    if (!std::filesystem::is_regular_file(file)) {
        hostWrite(L"\nBlock \"" + name + L"\" not found.\n");
        return KoDbObjectId();
    }
    // A drawing that has no file name yet skips this check.
    if (const wchar_t* own = nullptr; db->getFilename(own) == Kova::eOk && own && *own) {
        std::error_code ec;
        // Compares the files themselves, so another spelling of the same path is caught too. With
        // the error code, a comparison that cannot be made gives false instead of throwing, and
        // the insertion goes on.
        if (std::filesystem::equivalent(file, std::filesystem::path(toUtf8(own)), ec)) {
            hostWrite(L"\nA drawing cannot be inserted into itself.\n");
            return KoDbObjectId();
        }
    }
    // The file was brought in before, as the block of its name: the drawing keeps that definition.
    const std::wstring blockName = fromUtf8(file.stem().string());
    {
        // The first search used the text as typed. For "parts/chair.dwg" this one looks for
        // "chair", the name the block would get.
        KoDbObjectPointer<KoDbBlockTable> table(db->blockTableId(), KoDb::kForRead);
        KoDbObjectId id;
        if (table.openStatus() == Kova::eOk && table->getAt(blockName.c_str(), id) == Kova::eOk) {
            hostWrite(L"\nBlock \"" + blockName + L"\" is already defined: its definition is used.\n");
            return id;
        }
    }
    // The source drawing exists only for this call, and its contents enter the drawing through
    // insert.
    KoDbDatabase source(false, true);
    Kova::ErrorStatus es = source.readDwgFile(fromUtf8(file.string()).c_str());
    KoDbObjectId id;
    // Runs only if the file was read, so the message below carries the status of whichever step
    // failed first.
    if (es == Kova::eOk)
        es = db->insert(id, blockName.c_str(), &source);
    if (es != Kova::eOk) {
        reportFailure(L"Cannot insert \"" + fromUtf8(file.string()) + L"\"", es);
        return KoDbObjectId();
    }
    return id;
}

// Gives the reference an attribute for each definition of its block, asking for each value.
bool addAttributes(KoDbObjectId refId, KoDbObjectId blockId)
{
    // The definitions are gathered first so that the block is closed again before the user is
    // asked anything. False is returned only when the user stops, which tells the caller to take
    // the reference out again.
    std::vector<KoDbObjectId> defs;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDb::kForRead);
        if (block.openStatus() != Kova::eOk)
            return true;
        for (KoDbObjectId id : block->entityIds())
            if (!id.isErased() && id.objectClass() && id.objectClass()->isDerivedFrom(KoDbAttributeDefinition::desc()))
                defs.push_back(id);
    }
    for (KoDbObjectId defId : defs) {
        KoDbObjectPointer<KoDbAttributeDefinition> def(defId, KoDb::kForRead);
        // A constant value belongs to the definition and is the same in each reference, so no
        // attribute is made for it.
        if (def.openStatus() != Kova::eOk || def->isConstant())
            continue;
        std::wstring value = def->textString();
        // A preset attribute takes the definition's text without a question.
        if (!def->isPreset()) {
            std::wstring typed;
            // A definition without a prompt is asked for by its tag.
            std::wstring prompt = def->prompt().empty() ? def->tag() : def->prompt();
            KoAsk a = askText(L"\n" + prompt + L" <" + value + L">: ", typed);
            if (a == KoAsk::kStop)
                return false;
            // An empty answer keeps the default shown in the brackets.
            if (a == KoAsk::kValue)
                value = typed;
        }
        // Opened anew for each attribute and only after the question, so the reference is not held
        // open for writing while the user types.
        KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForWrite);
        if (ref.openStatus() != Kova::eOk)
            return true;
        auto att = std::make_unique<KoDbAttribute>();
        att->setPropertiesFrom(ref.object());
        // The block transform carries the definition's placement from the block to where this
        // reference shows it.
        att->setAttributeFromBlock(def.object(), ref->blockTransform());
        // Set after the definition has been applied, so that the user's value is the one that
        // stands.
        att->setTextString(value.c_str());
        // Once appended, the attribute belongs to the reference and only has to be closed; if that
        // fails, the unique_ptr deletes it.
        if (ref->appendAttribute(att.get()) == Kova::eOk)
            att.release()->close();
    }
    return true;
}

} // namespace

void cmdInsert()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    std::wstring name;
    if (askText(L"\nEnter block name or drawing file: ", name) != KoAsk::kValue)
        return;
    // The block has to exist before the reference is made, since the reference shows it while it
    // is dragged.
    KoDbObjectId blockId = findOrLoadBlock(db, name);
    if (blockId.isNull())
        return;
    // The reference follows the cursor until its insertion point is given.
    auto ref = std::make_unique<KoDbBlockReference>(KoGePoint3d::kOrigin, blockId);
    ref->setDatabaseDefaults(db);
    KoGePoint3d at;
    {
        // The scope ends the jig, which points to the reference, before ownership of the reference
        // is passed on.
        InsertJig jig(ref.get());
        jig.setDispPrompt(L"\nSpecify insertion point: ");
        const KoEdJig::DragStatus st = jig.drag();
        // The reference is not in the drawing yet, so returning just deletes it. A block that was
        // loaded from a file stays defined.
        if (st != KoEdJig::kNormal) {
            if (st == KoEdJig::kCancel)
                markCommandCancelled();
            return;
        }
        // Read now because it is the base point of the angle question, and the reference is handed
        // over later.
        at = ref->position();
    }
    // Zero is refused because it would shrink the block to nothing; an empty answer means 1, and a
    // negative factor is let through.
    koedInitGet(KoRsg::kNoZero, nullptr);
    double scale = 1;
    int rc = koedGetReal(L"\nEnter scale factor <1>: ", &scale);
    if (rc == KoRes::kNone)
        scale = 1;
    else if (rc != KoRes::kNorm)
        return;
    double rotation = 0;
    kods_point b;
    toUcs(at, b);
    rc = koedGetAngle(b, L"\nSpecify rotation angle <0>: ", &rotation);
    if (rc == KoRes::kNone)
        rotation = 0;
    else if (rc != KoRes::kNorm)
        return;
    ref->setScaleFactors(KoGeScale3d(scale));
    ref->setRotation(rotation);
    // The reference needs an id before it can get attributes, because addAttributes opens it by
    // id.
    KoDbObjectId refId = appendToCurrentSpace(ref.release());
    // Stopping at one of the value questions takes back the whole insertion, not just the
    // attributes still to come.
    if (!refId.isNull() && !addAttributes(refId, blockId))
        eraseObject(refId);
}

} // namespace kohost
