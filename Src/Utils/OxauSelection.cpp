/*
 * Reads and sets the host's pick-first selection and asks the user for objects, closed curves or
 * points. The host's selection calls work with entity names, so these are translated to object ids
 * on the way in and back on the way out, and the selection sets fetched or built here are freed
 * here too. The prompting functions ask, check the status and write the caller's id only on
 * success; their messages are numbered strings of the resource module.
 */
#include "Utils/OxauSelection.h"

#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "KoResbuf.h"
#include "OxaBaseUtils.h"
#include "Prompt/OxaUiPrEntity.h"
#include "Prompt/OxaUiPrEntitySetSingle.h"
#include "Prompt/OxaUiPromptPoint.h"
#include "Prompt/OxaUiPromptString.h"
#include "Utils/OxauCommon.h"
#include "Utils/OxauDocuments.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbCurve.h"
#include "db/entities/KoDbEllipse.h"
#include "db/entities/KoDbPolyline.h"
#include "db/entities/KoDbSpline.h"
#include "ed/jig/KoGiTransientManager.h"
#include "ed/select/KoEdSelection.h"
#include "ed/select/KoEdSelectionSet.h"
#include "ge/KoGeTol.h"

namespace Oxau {

namespace {

enum Message : unsigned int {
    kMsgNoSuchHandle = 11758,
    kMsgEnterHandle = 11759,
    kMsgPickOrHandle = 11760,
    kMsgTooFewPoints = 11811,
    kMsgNothingPicked = 11818,
    kMsgSelectObject = 11841,
    kMsgNextPoint = 11844,
    kMsgFirstPoint = 11845,
    kMsgNotClosed = 11896,
};

OxaRmCString text(unsigned int number)
{
    OxaRmCString s;
    s.LoadString(resModule(), number);
    return s;
}

void print(unsigned int number)
{
    Oxa::koutPrintf(resModule(), number);
}

// One koedEntSel under the prompt (the module's own words for null); false when nothing was
// picked, after saying so.
bool pick(const wchar_t* prompt, kods_name ename)
{
    // Held in a local so that the pointer handed to koedEntSel stays valid through the call.
    const OxaRmCString fallback = prompt ? OxaRmCString() : text(kMsgSelectObject);
    kods_point at = {0, 0, 0};
    if (koedEntSel(prompt ? prompt : fallback.GetString(), ename, at) == KoRes::kNorm)
        return true;
    print(kMsgNothingPicked);
    return false;
}

void drawXor(const KoGePoint3d& from, const KoGePoint3d& to)
{
    const kods_point a = {from.x, from.y, from.z};
    const kods_point b = {to.x, to.y, to.z};
    // Colour -1 draws in exclusive-or, which is what lets a second identical call undo the first.
    koedGrDraw(a, b, -1, 0);
}

} // namespace

int getPickfirst(KoDbObjectIdArray& ids)
{
    ids.removeAll();
    resbuf* gripSet = nullptr;
    resbuf* pickSet = nullptr;
    // Having no pick-first set is no error: the array stays empty and the answer is kNorm.
    if (koedSSGetFirst(&gripSet, &pickSet) != KoRes::kNorm || !pickSet || pickSet->restype != KoRt::kPickSet) {
        koutRelRb(gripSet);
        koutRelRb(pickSet);
        return KoRes::kNorm;
    }
    std::int32_t length = 0;
    if (koedSSLength(pickSet->resval.rlname, &length) == KoRes::kNorm) {
        for (std::int32_t i = 0; i < length; ++i) {
            kods_name ename = {0, 0};
            KoDbObjectId id;
            // The walk stops at the first member that cannot be fetched or translated; the ids
            // gathered so far are kept.
            if (koedSSName(pickSet->resval.rlname, i, ename) != KoRes::kNorm ||
                Oxa::enameToObjId(ename, id) != Kova::eOk)
                break;
            ids.append(id);
        }
    }
    // The set's name is copied out because koutRelRb releases the buffer that holds it, and the
    // set itself still has to be freed afterwards.
    kods_name set = {pickSet->resval.rlname[0], pickSet->resval.rlname[1]};
    koutRelRb(gripSet);
    koutRelRb(pickSet);
    return koedSSFree(set);
}

Kova::ErrorStatus getCurrentSelectionSet(KoDbObjectIdArray& ids, KoDbDatabase* db)
{
    OxaCoreServices* hub = OxaCoreServices::service();
    // The db argument only chooses the document whose grip data is looked at; the host's own
    // selection further down is asked for without it.
    if (const OxaDocumentDataOxaCore* data = hub ? hub->getDocumentData(getDocument(db)) : nullptr) {
        if (data->gripCommandActive()) {
            ids = data->pickfirstIds();
            return Kova::eOk;
        }
    }
    if (!kodbHostApplicationServices()->workingDatabase())
        return Kova::eExplodeBeforeTransform;
    return koedGetCurrentSelectionSet(ids);
}

bool selectObjectsInEditor(const KoDbObjectIdArray& ids)
{
    // The old selection is cleared first, so an empty array, or one without a usable id, leaves
    // nothing selected and still counts as success.
    koedSSSetFirst(nullptr, nullptr);
    kods_name set = {0, 0};
    bool haveSet = false;
    for (int i = 0; i < ids.length(); ++i) {
        kods_name ename = {0, 0};
        if (Oxa::objIdToEname(ids[i], ename) != Kova::eOk)
            continue;
        kods_name result = {0, 0};
        // Until an add has succeeded, null is passed in place of a set, and the set that comes
        // back is carried into the next pass. A failed first add therefore just leaves the next id
        // to start the set.
        if (koedSSAdd(ename, haveSet ? set : nullptr, result) != KoRes::kNorm)
            continue;
        set[0] = result[0];
        set[1] = result[1];
        haveSet = true;
    }
    if (!haveSet)
        return true;
    // One set serves as both the gripped and the picked one. It is freed whether or not the host
    // accepted it.
    const bool accepted = koedSSSetFirst(set, set) == KoRes::kNorm;
    koedSSFree(set);
    return accepted;
}

bool selectObjectInEditor(const KoDbObjectId& id)
{
    KoDbObjectIdArray ids;
    ids.append(id);
    return selectObjectsInEditor(ids);
}

bool selectEntity(const wchar_t* prompt, KoDbObjectId& id)
{
    kods_name ename = {0, 0};
    if (!pick(prompt, ename))
        return false;
    const Kova::ErrorStatus es = Oxa::enameToObjId(ename, id);
    if (es != Kova::eOk) {
        Oxa::rxErrorMsg(es);
        return false;
    }
    return true;
}

KoDbEntity* selectEntity(const wchar_t* prompt, KoDb::OpenMode mode)
{
    kods_name ename = {0, 0};
    if (!pick(prompt, ename))
        return nullptr;
    return Oxa::openKoDbEntity(ename, mode);
}

bool getEntityOrObject(KoDbObjectId& id)
{
    const OxaRmCString pickMessage = text(kMsgPickOrHandle);
    OxaUiPrEntity prompt(pickMessage.GetString(), nullptr);
    // Allowing an empty reply makes it come back as eNone, which leads on to the handle prompt; a
    // status other than eOk and eNone ends the call.
    prompt.setAllowNone(true);
    prompt.setFilterLockedLayers(true);
    const OxaUiPr::Status status = prompt.go();
    if (status == OxaUiPr::eOk) {
        id = prompt.objectId();
        return true;
    }
    if (status != OxaUiPr::eNone)
        return false;

    OxaUiPromptString handlePrompt(text(kMsgEnterHandle).GetString(), 0);
    if (handlePrompt.getString() != OxaUiPr::eOk || handlePrompt.m_result.IsEmpty())
        return false;
    // The lookup goes into a local, so a handle that does not resolve leaves the caller's id as it
    // was.
    KoDbObjectId found;
    if (Oxa::handleStrToObjId(kodbHostApplicationServices()->workingDatabase(), handlePrompt.m_result.GetString(),
                              found, true) != Kova::eOk) {
        print(kMsgNoSuchHandle);
        return false;
    }
    id = found;
    return true;
}

bool promptForSingleClosedCurve(const OxaRmCString& message, KoDbObjectId& id)
{
    for (;;) {
        OxaUiPrEntitySetSingle prompt(message.GetString());
        prompt.addAllowedClass(KoDbPolyline::desc(), true);
        prompt.addAllowedClass(KoDbCircle::desc(), true);
        prompt.addAllowedClass(KoDbEllipse::desc(), true);
        prompt.addAllowedClass(KoDbSpline::desc(), true);
        if (prompt.go() != OxaUiPr::eOk)
            return false;
        const KoDbObjectId picked = prompt.objectId();
        // The pointer lives for one pass of the loop, so the curve is closed again before the user
        // is asked anew. A pick that cannot be opened is handled like an open curve.
        KoDbObjectPointer<KoDbCurve> curve(picked, KoDb::kForRead);
        if (curve.openStatus() == Kova::eOk && OxaGe::isCurveClosed(curve.object())) {
            id = picked;
            return true;
        }
        print(kMsgNotClosed);
    }
}

int getPlinePointArrayFromUser(KoGePoint3dArray& points)
{
    const int firstIndex = points.length();
    OxaUiPromptPoint prompt(text(kMsgFirstPoint).GetString(), nullptr);
    prompt.m_allowNone = true;
    const OxaRmCString next = text(kMsgNextPoint);
    bool taken = false;
    while (prompt.go() == OxaUiPr::eOk) {
        const KoGePoint3d point = prompt.m_value;
        // A point equal to the last one taken is ignored and asked for again, so no segment of
        // zero length arises. Testing taken first keeps last() from being called on an empty array
        // and keeps the caller's earlier points out of the comparison.
        if (taken && point.isEqualTo(points.last(), KoGeContext::gTol))
            continue;
        points.append(point);
        if (taken)
            drawXor(points[points.length() - 2], point);
        taken = true;
        // From here on the prompt starts from the point just taken and uses the wording for a next
        // point.
        prompt.m_basePt = point;
        prompt.m_useBasePt = true;
        prompt.setMessage(next.GetString());
    }
    // The caller's points do not count toward the two this call needs.
    if (points.length() - firstIndex > 1) {
        // Drawing the same exclusive-or vectors again takes the rubber lines away.
        for (int i = firstIndex + 1; i < points.length(); ++i)
            drawXor(points[i - 1], points[i]);
        return 0;
    }
    // With at most one new point no vector has been drawn, so there is nothing to take off the
    // screen. A single point given stays in the array.
    print(kMsgTooFewPoints);
    return 3;
}

} // namespace Oxau
