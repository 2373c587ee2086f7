/*
 * Places a tag for an object and anchors it there, with an optional leader that the user draws.
 * The tag is built in memory, dragged by a jig and added to the drawing; its id then serves for
 * the anchoring. A leader starts as UCS points picked in a loop, becomes an entity that is moved
 * into world coordinates, and is cut back to the entity it meets. Dimension styles pass between
 * the helpers by name and are looked up again when the leader is built. New entities belong to a
 * unique_ptr until the drawing has taken them.
 */
#include "ScheduleData/OxaScheduleUtility.h"

#include "App/OxaCoreApp.h"
#include "App/OxaHostDialogs.h"
#include "OxaBaseUcs.h"
#include "OxaBaseUtils.h"
#include "OxaDbAnchorTagToEnt.h"
#include "OxaDbMvBlock.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaRegistryInfo.h"
#include "OxaScheduleDataUtils.h"
#include "Prompt/OxaKeywordArray.h"
#include "Prompt/OxaUiPrKeyWord.h"
#include "Prompt/OxaUiPrPoint.h"
#include "Prompt/OxaUiPrString.h"
#include "Utils/OxaEdGeoLocateJig.h"
#include "Utils/OxauDocuments.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDimStyleTable.h"
#include "db/KoDbExtents.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbLeader.h"
#include "ed/jig/KoGiTransientManager.h"
#include "ge/KoGeArrays.h"
#include "ge/KoGeScale3d.h"

#include <memory>

namespace {

enum LeaderType : int { kStraight = 0, kSpline = 1 };

OxaRmCString moduleText(unsigned int number)
{
    return OxaRmCString(GetOxaCoreAppName(), number, true);
}

// A numbered message formatted with one text.
OxaRmCString moduleText(unsigned int number, const OxaRmCString& arg)
{
    OxaRmCString text;
    // The module's text is itself the format string, so a text used through this overload has to
    // hold exactly one string placeholder.
    text.Format(moduleText(number).GetString(), arg.GetString());
    return text;
}

// A keyword array of the module's texts with its host keyword list and its bracketed options.
struct Keywords {
    struct Entry {
        unsigned int local;
        const wchar_t* global;
        unsigned int option;
    };
    explicit Keywords(std::initializer_list<Entry> entries) : array(GetOxaCoreAppName())
    {
        // The order of the entries counts for the callers: the jig reports a picked keyword by its
        // position, and getPointArray fetches its default answer by index. Both strings below are
        // made from the array, so the entries have to be in it first.
        for (const Entry& e : entries)
            array.append(e.local, e.global, e.option);
        array.makeKeywordList(keywords);
        array.makeOptionsList(options);
    }
    OxaKeywordArray array;
    OxaRmCString keywords, options;
};

KoDbDatabase* workingDb()
{
    return kodbHostApplicationServices()->workingDatabase();
}

// A false result covers a missing database, an empty name, a table that cannot be opened and a
// name that is not in it; id is to be used after true alone. The table is closed whether or not
// the name was found.
bool getDimstyleId(const OxaRmCString& name, KoDbObjectId& id)
{
    KoDbDatabase* db = workingDb();
    KoDbDimStyleTable* table = nullptr;
    if (!db || name.IsEmpty() || db->getDimStyleTable(table, KoDb::kForRead) != Kova::eOk)
        return false;
    const bool found = table->getAt(name.GetString(), id) == Kova::eOk;
    table->close();
    return found;
}

// The current dimension style, or its child for leaders ("name$7") where the drawing has one.
bool setToCurrentDimStyleName(OxaRmCString& name)
{
    KoDbDatabase* db = workingDb();
    if (!db)
        return false;
    KoDbObjectPointer<KoDbDimStyleTableRecord> current(db->dimstyle(), KoDb::kForRead);
    if (current.openStatus() != Kova::eOk)
        return false;
    std::wstring n;
    current->getName(n);
    current.close();
    OxaRmCString child;
    // With "Standard" current, "Standard$7" is looked up first and "Standard" is the answer where
    // the drawing lacks it. The id found here is dropped: callers get a name and resolve it
    // themselves.
    child.Format(L"%s%s", n.c_str(), L"$7");
    KoDbObjectId id;
    name = getDimstyleId(child, id) ? child : OxaRmCString(n.c_str());
    return true;
}

// A cancelled prompt leaves the name as it was. The current style is taken for the module's own
// word for it, for "CURRENT" in any case, and, after a message, for a name the drawing does not
// have. The id is filled just when the typed name itself is found, so the name is the result to go
// by.
bool promptForDimStyle(OxaRmCString& name, KoDbObjectId& id)
{
    const OxaRmCString currentWord = moduleText(18381);
    OxaUiPrStringDef prompt(moduleText(18598, currentWord).GetString(), name.GetString(), false);
    if (prompt.go() != OxaUiPr::eOk)
        return false;
    name = prompt.value();
    if (name.CompareNoCase(currentWord.GetString()) == 0 || name.CompareNoCase(L"CURRENT") == 0)
        return setToCurrentDimStyleName(name);
    if (getDimstyleId(name, id))
        return true;
    Oxa::koutPrintf(GetOxaCoreAppName(), 18704, name.GetString());
    return setToCurrentDimStyleName(name);
}

// A temporary vector (UCS points) in exclusive-or ink: drawn twice, it is gone.
void drawSegment(const KoGePoint3d& a, const KoGePoint3d& b)
{
    const kods_point p = {a.x, a.y, a.z}, q = {b.x, b.y, b.z};
    koedGrDraw(p, q, -1, 0);
}

void drawSegments(const KoGePoint3dArray& points)
{
    // Starting at 1 pairs each point with the one before it, so an empty list or a single point
    // draws nothing.
    for (int i = 1; i < points.length(); ++i)
        drawSegment(points[i - 1], points[i]);
}

// 0 when the user ended the list with at least two points (UCS coordinates), 3 otherwise.
int getPointArray(KoGePoint3dArray& points, int& leaderType, OxaRmCString& dimStyleName, KoDbObjectId& dimStyleId)
{
    const Keywords keys({{18393u, L"Type", 18378u}, {18382u, L"Dimstyle", 18368u}});
    const OxaRmCString& options = keys.options;
    OxaUiPrPoint prompt(moduleText(18606, options).GetString(), keys.keywords.GetString());
    for (;;) {
        switch (prompt.go()) {
        case OxaUiPr::eOk: {
            const KoGePoint3d picked = prompt.value();
            points.append(picked);
            if (points.length() == 1) {
                prompt.setMessage(moduleText(18604, options).GetString());
            } else {
                if (points.length() == 2) {
                    // An empty answer is accepted from the second point on. That is why eNone can
                    // stand for a finished list below without the length being tested again.
                    prompt.setAllowNone(true);
                    prompt.setMessage(moduleText(18605, options).GetString());
                }
                drawSegment(points[points.length() - 2], picked);
            }
            prompt.setBasePt(prompt.value());
            break;
        }
        case OxaUiPr::eKeyWord:
            if (prompt.isKeyWordPicked(L"Type")) {
                const Keywords types({{18391u, L"STraight", 18376u}, {18390u, L"SPline", 18375u}});
                // Index 0 is STraight and 1 is SPline, as listed above, so the type now in force
                // is offered as the default.
                const OxaKeywordInfo* def = types.array.getAt(leaderType == kSpline ? 1 : 0);
                OxaUiPrKeyWordDef ask(moduleText(18603, types.options).GetString(), types.keywords.GetString(),
                                      def->globalKeyword().GetString(), def->optionStr().GetString());
                // A cancelled question keeps the earlier type, and the loop goes on asking for
                // points either way.
                if (ask.go() == OxaUiPr::eOk)
                    leaderType = ask.isKeyWordPicked(L"SPline") ? kSpline : kStraight;
            } else if (prompt.isKeyWordPicked(L"Dimstyle")) {
                promptForDimStyle(dimStyleName, dimStyleId);
            } else {
                return 3;
            }
            break;
        case OxaUiPr::eNone:
            // Drawing the same segments a second time takes them off the screen: after three
            // picked points two segments are showing, and both are drawn again here before the
            // real leader is made.
            drawSegments(points);
            return 0;
        default:
            return 3;
        }
    }
}

// The tag's scale: the drawing's text height, times its drawing scale outside paper space.
KoGeScale3d tagScale(KoDbDatabase* db)
{
    static KoGeScale3d scale;
    scale = KoGeScale3d(1, 1, 1);
    OxaDbVarsDwgSetup* setup = nullptr;
    if (OxaDbVarsDwgSetup::get(setup, KoDb::kForRead, db) != Kova::eOk)
        return scale;
    double factor = setup->textHeight();
    // With a text height of 2.5 and a drawing scale of 100, a tag in model space gets the factor
    // 250 and one in paper space 2.5. If the setup cannot be read, the factor stays 1.
    if (!Oxau::isPaperSpace(db, false))
        factor *= setup->dwgScale();
    setup->close();
    scale = KoGeScale3d(factor, factor, factor);
    return scale;
}

// A leader (open for write) that meets the entity ends on it: its last vertex moves to the
// crossing nearest the vertex before it.
void endLeaderOn(KoDbLeader* leader, const KoDbEntity* entity)
{
    KoGePoint3dArray crossings;
    // An entity that is missing, or that the leader does not cross, leaves the leader as the user
    // drew it.
    if (!entity || leader->intersectWith(entity, KoDb::kOnBothOperands, crossings) != Kova::eOk ||
        crossings.isEmpty())
        return;
    const int n = leader->numVertices();
    // Distances are measured from the last vertex but one, since the final segment comes from
    // there. If that vertex is at x 0 and the segment crosses the entity at x 4 and x 6, the end
    // moves to 4, the side it arrives on, and does not run through the entity.
    const KoGePoint3d before = leader->vertexAt(n < 2 ? 0 : n - 2);
    double best = Oxa::safeGuardMaxValue();
    KoGePoint3d nearest = crossings[0];
    for (const KoGePoint3d& p : crossings) {
        const double d = p.distanceTo(before);
        if (d < best) {
            best = d;
            nearest = p;
        }
    }
    leader->setVertexAt(n - 1, nearest);
}

} // namespace

// The points are collected before anything is created, so a cancelled prompt leaves no entity
// behind. lastPoint stays in UCS even though the leader itself ends up in world coordinates; the
// caller has to convert it, as addScheduleTagFor does. The returned leader is closed.
KoDbObjectId OxaScheduleUtility::addLeader(OxaRmCString& layer, KoDbObject* endOn, KoGePoint3d& lastPoint)
{
    KoDbDatabase* db = workingDb();
    if (!db)
        return KoDbObjectId();
    KoGePoint3dArray points;
    int leaderType = kStraight;
    OxaRmCString styleName;
    setToCurrentDimStyleName(styleName);
    KoDbObjectId styleId;
    if (getPointArray(points, leaderType, styleName, styleId) != 0)
        return KoDbObjectId();

    auto leader = std::make_unique<KoDbLeader>();
    // The plane lies at the drawing's current elevation in user coordinates, matching the points
    // appended below; the transformation to world coordinates moves plane and vertices together.
    leader->setPlane(KoGePlane(KoGePoint3d(0, 0, db->elevation()), KoGeVector3d::kXAxis, KoGeVector3d::kYAxis));
    leader->setLayer(layer.GetString(), true, false);
    // Stays null when the style name is not found, and the drawing's current dimension style is
    // then the one opened below.
    KoDbObjectId named;
    if (getDimstyleId(styleName, named))
        leader->setDimensionStyle(named);
    // Built in the user's coordinates, the leader is moved into the world's below.
    for (const KoGePoint3d& p : points) {
        leader->appendVertex(p);
        lastPoint = p;
    }
    leader->setDatabaseDefaults(db);
    if (leaderType == kSpline)
        leader->setToSplineLeader();
    else
        leader->setToStraightLeader();
    KoDbObjectPointer<KoDbDimStyleTableRecord> style(named.isNull() ? db->dimstyle() : named, KoDb::kForRead);
    if (style.openStatus() == Kova::eOk)
        leader->setDimscale(1.0);
    style.close();
    // Has to come after the last vertex is appended, because it converts what the leader holds at
    // that moment.
    Oxa::transformToWcs(leader.get());
    KoDbObjectId id;
    // On failure the unique_ptr still owns the leader and frees it on return; release() is called
    // after success alone, when the database owns it.
    if (Oxa::addToCurrentSpace(leader.get(), id, db) != Kova::eOk)
        return KoDbObjectId();
    KoDbLeader* added = leader.release();
    // The drawing's defaults, taken again as the leader joined it, took it off its layer.
    added->setLayer(layer.GetString(), true, false);
    endLeaderOn(added, KoDbEntity::cast(endOn));
    added->close();
    return id;
}

bool OxaScheduleUtility::displayEditScheduleDataDialog()
{
    // The setting is the product's for its tagging application, kept below the current profile.
    OxaRmCString key;
    key.Format(L"%s\\%s", kodbHostApplicationServices()->getUserRegistryProductRootKey(), L"OXA");
    std::unique_ptr<OxaRegistryInfo> registry = OxaRegistryInfo::forCurrentProfile(L"OXA");
    registry->setToCurrentProfileKey();
    return registry->getRegistryBool(L"Preferences\\OxaTamsa70", L"DisplayEditScheduleDataDialog", true);
}

// The object gets its property sets even when the tag could not be added, but not when the user
// cancelled the drag or the leader. The anchoring and the editor need a tag in the drawing and are
// skipped without one.
void OxaScheduleUtility::addScheduleTagFor(const wchar_t* className, const KoDbObjectId& objectId,
                                           const KoDbObjectId& mvBlockDefId, OxaRmCString& layer)
{
    if (mvBlockDefId.isNull())
        return;
    KoDbDatabase* db = workingDb();
    if (!db)
        return;
    const KoGeScale3d scale = tagScale(db);

    auto tag = std::make_unique<OxaDbMvBlockRef>();
    tag->setDatabaseDefaults(db);
    tag->setDefinitionId(mvBlockDefId);
    // A scale that is zero or negative, as a text height of 0 would give, is replaced by 1 so that
    // the block keeps a size.
    tag->setPlacement(tag->position(), tag->rotation(), scale.sx > 0 ? scale.sx : 1.0);
    tag->updateAnnotative();

    OxaEdGeoLocateJig jig(tag.get());
    // The first entry comes back from the drag as kKW1 and the second as kKW2, so the order here
    // must match the cases of the switch.
    const Keywords keys({{18380u, L"Centered", 18367u}, {18385u, L"Leader", 18370u}});
    jig.setKeywords(keys.keywords.GetString());
    jig.setPrompt(moduleText(18610, keys.options).GetString());
    jig.setUserInputControls(static_cast<KoEdJig::UserInputControls>(jig.userInputControls() |
                                                                      KoEdJig::kNullResponseAccepted));
    bool place = true;
    KoDbObjectId leaderId;
    switch (jig.drag()) {
    case KoEdJig::kNormal:
    case KoEdJig::kOther:
        break;
    case KoEdJig::kKW1: {
        // An object that cannot be opened or has no extents leaves the tag where the drag put it.
        // For corners (0,0,0) and (10,4,3) the tag goes to (5,2,1.5).
        KoDbObjectPointer<KoDbEntity> object(objectId, KoDb::kForRead);
        KoDbExtents ext;
        if (object.openStatus() == Kova::eOk && object->getGeomExtents(ext) == Kova::eOk && !ext.isEmpty()) {
            // At the object's own height: a tag at z 0 would float off an object above the plane.
            const KoGePoint3d at((ext.minPoint().x + ext.maxPoint().x) * 0.5,
                                 (ext.minPoint().y + ext.maxPoint().y) * 0.5,
                                 (ext.minPoint().z + ext.maxPoint().z) * 0.5);
            tag->setPlacement(at, tag->rotation(), tag->scale());
        }
        break;
    }
    case KoEdJig::kKW2: {
        // The leader is ended on the tag once the tag stands at the leader's end. A leader the
        // user cancelled gives no tag either: it would stand wherever the drag left it.
        KoGePoint3d last;
        // No entity is passed to end on, because the tag is not yet in the drawing; the trimming
        // follows further down, once it is.
        leaderId = addLeader(layer, nullptr, last);
        if (leaderId.isNull())
            place = false;
        else
            tag->setPlacement(Oxa::ucsToWcs(last), tag->rotation(), tag->scale());
        break;
    }
    default:
        place = false;
        break;
    }
    if (!place)
        return;

    KoDbObjectId tagId;
    if (Oxa::setLayer(tag.get(), layer.GetString()) != Kova::eOk)
        tag->setLayer(layer.GetString(), true, false);
    tagId = jig.append();
    // Added, the tag belongs to the drawing (the drag closed it).
    if (!tagId.isNull())
        tag.release();
    if (!tagId.isNull() && !leaderId.isNull()) {
        // The leader is opened for write because its last vertex may move; the tag is just read
        // for the crossing.
        KoDbObjectPointer<KoDbLeader> leader(leaderId, KoDb::kForWrite);
        KoDbObjectPointer<OxaDbMvBlockRef> placedTag(tagId, KoDb::kForRead);
        if (leader.openStatus() == Kova::eOk && placedTag.openStatus() == Kova::eOk)
            endLeaderOn(leader.object(), placedTag.object());
    }

    KoDbObjectIdArray defs;
    OxaScheduleDataUtils::getAvailablePropertySetDefFor(className, db, defs);
    OxaScheduleDataUtils::addPropertySetsToTarget(defs, objectId);

    if (tagId.isNull())
        return;
    KoDbObjectPointer<OxaDbMvBlockRef> placed(tagId, KoDb::kForWrite);
    if (placed.openStatus() == Kova::eOk) {
        // The drawing's once it joins, even when a reactor's throw cuts the anchoring short after
        // that; until then, also when a throw refuses it, ours.
        KoDbObjectPointer<OxaDbAnchorTagToEnt> anchor(new OxaDbAnchorTagToEnt());
        // The reference is set before the anchor is handed to the tag, so an anchor that refuses
        // the object never reaches the drawing and is freed with its pointer.
        if (anchor->setReferencedId(objectId) != Kova::eOk)
            Oxa::koutPrintf(GetOxaCoreAppName(), 18420);
        else if (placed->setAnchor(anchor) == Kova::eOk || !anchor->objectId().isNull())
            (void)anchor.release_ownership(); // closed by the tag
    }
    // Closes the tag before the dialog opens, so that it is not held open for write while the user
    // works there.
    placed.close();

    if (displayEditScheduleDataDialog()) {
        OxaUiWshtEditScheduleDataArrayParams params(static_cast<OxaCoreUiScheduleDataUtils::EditState>(1));
        params.ids().append(objectId);
        KoApHostDialogOxaUiWshtEditScheduleData::instance()->showDialog(&params);
    }
}
