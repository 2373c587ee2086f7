#include "OxaBaseUtils.h"
#include "db/KoDbEntityChain.h"
#include "OxaDbEntity.h"

#include "OxaAppStamp.h"
#include "OxaDatabaseData.h"
#include "OxaBaseServices.h"
#include "ed/KoEdUnits.h"

#include "OxaRmStrings.h"
#include "rx/KoRxClass.h"
#include "db/KoDbEntity.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbCurve.h"
#include "ge/KoGeCircArc3d.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"
#include "ed/KoEdIo.h"
#include "ed/KoutPrintf.h"
#include "ed/KovaString.h"
#include "vu/VuHostTaskDialog.h"

#include <algorithm>
#include <cstdarg>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

namespace {

constexpr const wchar_t* kBase = L"OxaBase70";
constexpr unsigned int kMsgMissing = 100;
constexpr unsigned int kMsgStatus = 101;
constexpr unsigned int kMsgStatusOk = 104;
constexpr unsigned int kMsgAlertTitle = 110;
constexpr unsigned int kMsgStopTitle = 111;
constexpr unsigned int kMsgOnLockedLayer = 120;
constexpr unsigned int kMsgYes = 121;
constexpr unsigned int kMsgNo = 122;
constexpr unsigned int kMsgFutureVersion = 130;
constexpr unsigned int kMsgCopyInFailed = 131;

// One printf conversion of a format, with what it printed.
struct Piece {
    std::wstring literal; // the text before the conversion
    std::wstring printed;
    bool isArgument = false;
};

// Formats like the host's printf, conversion by conversion, so that each argument's own text
// is known. False for a malformed format.
bool formatPieces(const wchar_t* format, va_list args, std::vector<Piece>& pieces)
{
    std::wstring literal;
    for (const wchar_t* p = format; *p; ++p) {
        if (*p != L'%') {
            literal += *p;
            continue;
        }
        if (p[1] == L'%') {
            literal += L'%';
            ++p;
            continue;
        }
        std::wstring spec = L"%";
        const wchar_t* q = p + 1;
        while (*q && std::wcschr(L"-+ #0'", *q))
            spec += *q++;
        auto number = [&](void) {
            if (*q == L'*') {
                spec += std::to_wstring(va_arg(args, int));
                ++q;
            } else {
                while (*q >= L'0' && *q <= L'9')
                    spec += *q++;
            }
        };
        number();
        if (*q == L'.') {
            spec += *q++;
            number();
        }
        std::wstring length;
        while (*q && std::wcschr(L"hlLqjzt", *q))
            length += *q++;
        wchar_t conv = *q;
        if (!conv)
            return false;
        spec += length;
        spec += conv;
        std::wstring out;
        switch (conv) {
        case L'd':
        case L'i':
            if (length == L"ll" || length == L"q" || length == L"j")
                out = kohost::formatWide(spec.c_str(), va_arg(args, long long));
            else if (length == L"l" || length == L"z" || length == L"t")
                out = kohost::formatWide(spec.c_str(), va_arg(args, long));
            else
                out = kohost::formatWide(spec.c_str(), va_arg(args, int));
            break;
        case L'u':
        case L'x':
        case L'X':
        case L'o':
            if (length == L"ll" || length == L"q" || length == L"j")
                out = kohost::formatWide(spec.c_str(), va_arg(args, unsigned long long));
            else if (length == L"l" || length == L"z" || length == L"t")
                out = kohost::formatWide(spec.c_str(), va_arg(args, unsigned long));
            else
                out = kohost::formatWide(spec.c_str(), va_arg(args, unsigned int));
            break;
        case L'f':
        case L'F':
        case L'e':
        case L'E':
        case L'g':
        case L'G':
        case L'a':
        case L'A':
            if (length == L"L")
                out = kohost::formatWide(spec.c_str(), va_arg(args, long double));
            else
                out = kohost::formatWide(spec.c_str(), va_arg(args, double));
            break;
        case L'c':
            out = kohost::formatWide(spec.c_str(), va_arg(args, int));
            break;
        case L's':
            if (length == L"h")
                out = kohost::formatWide(spec.c_str(), va_arg(args, const char*));
            else
                out = kohost::formatWide(spec.c_str(), va_arg(args, const wchar_t*));
            break;
        case L'p':
            out = kohost::formatWide(spec.c_str(), va_arg(args, void*));
            break;
        default:
            return false;
        }
        pieces.push_back({literal, out, true});
        literal.clear();
        p = q;
    }
    pieces.push_back({literal, L"", false});
    return true;
}

// Prints and logs one message whose text is given.
void printMessage(const wchar_t* module, unsigned int number, const wchar_t* text, va_list args)
{
    kohost::KoLoggedMessage logged;
    logged.module = module;
    logged.number = static_cast<int>(number);
    std::vector<Piece> pieces;
    std::wstring out;
    if (formatPieces(text, args, pieces)) {
        for (const Piece& piece : pieces) {
            out += piece.literal + piece.printed;
            if (piece.isArgument)
                logged.args.push_back(piece.printed);
        }
    } else {
        out = text; // a faulty message still says what it can
    }
    kohost::logNumberedMessage(std::move(logged));
    kohost::hostWrite(out);
}

void printBase(unsigned int number, ...)
{
    const std::wstring* text = OxaRm::findString(kBase, number);
    va_list ap;
    va_start(ap, number);
    printMessage(kBase, number, text ? text->c_str() : L"", ap);
    va_end(ap);
}

void showAlert(const wchar_t* text, unsigned int titleNumber, const wchar_t* icon)
{
    const std::wstring* title = OxaRm::findString(kBase, titleNumber);
    VuHostTaskDialog dialog;
    dialog.setWindowTitle(title ? title->c_str() : L"");
    dialog.setContentText(text ? text : L"");
    dialog.setMainIcon(icon);
    dialog.setCommonButtons(VuHostTaskDialog::kOk);
    dialog.setDefaultButton(VuHostTaskDialog::kIdOk);
    dialog.showDialog(nullptr);
}

} // namespace

namespace Oxa {

void koutPrintf(const wchar_t* module, unsigned int number, ...)
{
    const wchar_t* name = module ? module : L"";
    const std::wstring* text = OxaRm::findString(name, number);
    if (!text) {
        printBase(kMsgMissing, number, name);
        return;
    }
    va_list ap;
    va_start(ap, number);
    printMessage(name, number, text->c_str(), ap);
    va_end(ap);
}

OxaRmCString rxErrorStr(Kova::ErrorStatus es)
{
    return OxaRmCString(kovaErrorStatusText(es));
}

void rxErrorMsg(Kova::ErrorStatus es)
{
    OxaRmCString text = rxErrorStr(es);
    // Callers report the end of a whole job this way too, success included.
    printBase(es == Kova::eOk ? kMsgStatusOk : kMsgStatus, text.GetString(), static_cast<int>(es));
}

void stubMsg(const wchar_t* feature)
{
    koutPrintf(L"OxaBase70", 135, feature ? feature : L"");
}

void warnOfEMRFailure(Kova::ErrorStatus es)
{
    if (es == Kova::eOk)
        return;
    OxaRmCString text = rxErrorStr(es);
    printBase(kMsgCopyInFailed, text.GetString(), static_cast<int>(es));
}

void alertBox(const wchar_t* text)
{
    showAlert(text, kMsgAlertTitle, L"Information");
}

void stopAlertBox(const wchar_t* text)
{
    showAlert(text, kMsgStopTitle, L"Error");
}

void infoAlertBox(const wchar_t* text)
{
    showAlert(text, kMsgAlertTitle, L"Information");
}

OxaRmCString plotStyleToStr(int /*nameType*/, const KoDbObjectId& id)
{
    if (id.isNull())
        return OxaRmCString(KovaString::normal);
    KoDbObjectPointer<KoDbObject> style(id, KoDb::kForRead);
    if (style.openStatus() != Kova::eOk)
        return OxaRmCString();
    KoDbObjectPointer<KoDbDictionary> owner(style->ownerId(), KoDb::kForRead);
    std::wstring key;
    if (owner.openStatus() != Kova::eOk || owner->nameAt(id, key) != Kova::eOk)
        return OxaRmCString();
    return OxaRmCString(key);
}

namespace {

void collectOnLayer(const KoDbObjectId& blockId, const KoDbObjectId& layerId, KoDbObjectIdArray& ids, bool nested,
                    std::vector<KoDbObjectId>& seen, Kova::ErrorStatus& status)
{
    KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDb::kForRead);
    if (Kova::ErrorStatus es = block.openStatus()) {
        if (seen.empty())
            status = es;
        return;
    }
    seen.push_back(blockId);
    for (const KoDbObjectId& id : block->entityIds()) {
        if (id.isErased())
            continue;
        KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
        if (ent.openStatus() != Kova::eOk)
            continue;
        if (ent->layerId() == layerId)
            ids.append(id);
        const auto* ref = nested ? KoDbBlockReference::cast(ent.object()) : nullptr;
        if (ref && std::find(seen.begin(), seen.end(), ref->blockTableRecord()) == seen.end())
            collectOnLayer(ref->blockTableRecord(), layerId, ids, nested, seen, status);
    }
}

} // namespace

Kova::ErrorStatus collectBlkEntsOnLayer(const KoDbObjectId& blockId, const KoDbObjectId& layerId,
                                        KoDbObjectIdArray& ids, bool nested)
{
    std::vector<KoDbObjectId> seen;
    Kova::ErrorStatus status = Kova::eOk;
    collectOnLayer(blockId, layerId, ids, nested, seen, status);
    return status;
}

Kova::ErrorStatus enameToObjId(const kods_name ename, KoDbObjectId& id)
{
    if (!ename)
        return Kova::eNullObjectPointer;
    return kodbGetObjectId(id, ename);
}

Kova::ErrorStatus objIdToEname(const KoDbObjectId& id, kods_name ename)
{
    if (!ename)
        return Kova::eNullObjectPointer;
    return kodbGetKodsName(ename, id);
}

KoDbEntity* openKoDbEntity(const KoDbObjectId& id, KoDb::OpenMode mode)
{
    KoDbEntity* ent = nullptr;
    if (id.isNull() || kodbOpenKoDbEntity(ent, id, mode) != Kova::eOk)
        return nullptr;
    return ent;
}

KoDbEntity* openKoDbEntity(const kods_name ename, KoDb::OpenMode mode)
{
    KoDbObjectId id;
    if (enameToObjId(ename, id) != Kova::eOk)
        return nullptr;
    return openKoDbEntity(id, mode);
}

void removeInvalidObjectIds(KoDbObjectIdArray& ids)
{
    KoDbObjectIdArray kept;
    for (const KoDbObjectId& id : ids) {
        if (!id.isNull() && id.isValid() && !id.isErased())
            kept.append(id);
    }
    ids = kept;
}

resbuf* ptArrayToResbuf(const KoGePoint3dArray& points)
{
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    for (int i = 0; i < points.length(); ++i) {
        resbuf* rb = koutNewRb(KoRt::kPoint3d);
        if (!rb) {
            koutRelRb(head);
            return nullptr;
        }
        rb->resval.rpoint[0] = points[i].x;
        rb->resval.rpoint[1] = points[i].y;
        rb->resval.rpoint[2] = points[i].z;
        (tail ? tail->rbnext : head) = rb;
        tail = rb;
    }
    return head;
}

OxaRmCString classTypeToDisplayName(const KoRxClass* cls)
{
    if (!cls)
        return OxaRmCString();
    std::wstring name = cls->name();
    for (const wchar_t* prefix : {L"OxaDb", L"KoDb", L"Oxa", L"Ko"}) {
        const size_t n = std::wcslen(prefix);
        if (name.size() > n && name.compare(0, n, prefix) == 0 && std::iswupper(name[n])) {
            name.erase(0, n);
            break;
        }
    }
    return OxaRmCString(name);
}

bool isOnLockedLayer(const KoDbEntity* entity, bool report)
{
    if (!entity)
        return false;
    KoDbObjectPointer<KoDbLayerTableRecord> layer(entity->layerId(), KoDb::kForRead);
    if (layer.openStatus() != Kova::eOk || !layer->isLocked())
        return false;
    if (report) {
        std::wstring name;
        layer->getName(name);
        printBase(kMsgOnLockedLayer, name.c_str());
    }
    return true;
}

bool getLayerState(const KoDbObjectId& layerId, bool& isOff, bool& isFrozen, bool& isLocked, bool quiet)
{
    KoDbObjectPointer<KoDbLayerTableRecord> layer(layerId, KoDb::kForRead);
    if (layer.openStatus() != Kova::eOk) {
        if (!quiet)
            rxErrorMsg(layer.openStatus());
        return false;
    }
    isOff = layer->isOff();
    isFrozen = layer->isFrozen();
    isLocked = layer->isLocked();
    return true;
}

KoDbObjectId getCurrentLayer(const KoDbDatabase* db)
{
    return db ? db->clayer() : KoDbObjectId();
}

OxaRmCString booleanToStr(bool value)
{
    OxaRmCString text;
    text.LoadString(kBase, value ? kMsgYes : kMsgNo);
    return text;
}

namespace {

template <class F>
bool valueText(F&& format, OxaRmCString& text)
{
    wchar_t buf[512] = {};
    if (format(buf) != 5100) {
        text.Empty();
        return false;
    }
    text = buf;
    return true;
}

} // namespace

bool angleToStr(double value, OxaRmCString& text, int unit, int precision)
{
    return valueText([&](wchar_t* buf) { return kodbAngToS(value, unit, precision, buf, 512); }, text);
}

bool doubleToStr(double value, OxaRmCString& text, int unit, int precision)
{
    return valueText([&](wchar_t* buf) { return kodbRToS(value, unit, precision, buf, 512); }, text);
}

// Beyond these a coordinate loses the precision a drawing needs.
double safeGuardMinValue() { return -1.0e10; }

double safeGuardMaxValue() { return 1.0e10; }

KoRxClass* commonClass(const KoDbObjectIdArray& ids)
{
    KoRxClass* common = nullptr;
    for (const KoDbObjectId& id : ids) {
        KoRxClass* cls = id.objectClass();
        if (!cls)
            return nullptr;
        if (!common) {
            common = cls;
            continue;
        }
        while (common && !cls->isDerivedFrom(common))
            common = common->myParent();
        if (!common)
            return nullptr;
    }
    return common;
}

KoDbObjectId getRegularDictionaryId(const KoDbDatabase* db, const wchar_t* name)
{
    KoDbObjectId id;
    if (!db || !name)
        return id;
    KoDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KoDb::kForRead) != Kova::eOk)
        return id;
    if (nod->getAt(name, id) != Kova::eOk)
        id = KoDbObjectId();
    nod->close();
    return id;
}

bool isDwgFutureVersion(const KoDbDatabase* db)
{
    // A file format newer than the host's, or the product's objects of a newer product version.
    return db && (db->originalFileVersion() > KoDb::kDwgVersionCurrent ||
                  OxaAppStamp::fileVersionOf(db) > OxaDatabaseDataOxaBase::currentFileVersion);
}

void displayFutureVersionError()
{
    const std::wstring* text = OxaRm::findString(kBase, kMsgFutureVersion);
    showAlert(text ? text->c_str() : L"", kMsgStopTitle, L"Error");
}

bool originalFileName(const KoDbDatabase* db, OxaRmCString& fileName)
{
    OxaBaseServices* services = OxaBaseServices::service();
    const OxaDatabaseDataOxaBase* data = services && db ? services->getDatabaseData(db) : nullptr;
    if (!data || data->originalFileName().IsEmpty())
        return false;
    fileName = data->originalFileName();
    return true;
}

bool isDwgOldVersion(const KoDbDatabase* db)
{
    return db && OxaAppStamp::fileVersionOf(db) < OxaDatabaseDataOxaBase::currentFileVersion;
}

void rxErrorAlert(Kova::ErrorStatus es)
{
    alertBox(rxErrorStr(es).GetString());
}

KoDbObjectId getRegularDictionaryId(const wchar_t* name, bool create, KoDbDatabase* db)
{
    KoDbObjectId id = getRegularDictionaryId(db, name);
    if (!id.isNull() || !create || !db || !name || !*name)
        return id;
    KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForWrite);
    if (nod.openStatus() != Kova::eOk)
        return id;
    KoDbObjectPointer<KoDbDictionary> dict(new KoDbDictionary);
    if (nod->setAt(name, dict, id) != Kova::eOk)
        id = KoDbObjectId();
    return id;
}

int modifyEntitiesVisibility(const std::set<KoDbObjectId>& ids, bool visible, bool skipLocked, bool regen)
{
    const KoDb::Visibility want = visible ? KoDb::kVisible : KoDb::kInvisible;
    int changed = 0;
    for (const KoDbObjectId& id : ids) {
        KoDbObject* obj = nullptr;
        const Kova::ErrorStatus es =
            skipLocked ? kodbOpenObject(obj, id, KoDb::kForWrite) : kodbOpenObjectOnLockedLayerForWrite(obj, id);
        if (es != Kova::eOk)
            continue;
        if (auto* ent = KoDbEntity::cast(obj); ent && ent->visibility() != want &&
                                                ent->setVisibility(want, true) == Kova::eOk) {
            ++changed;
            if (regen)
                kodbQueueForRegen(&id, 1);
        }
        obj->close();
    }
    return changed;
}

KoDbBlockTableRecord* openCurrentSpaceBlock(KoDb::OpenMode mode, const KoDbDatabase* db)
{
    KoDbBlockTableRecord* space = nullptr;
    if (!db || kodbOpenObject(space, db->currentSpaceId(), mode) != Kova::eOk)
        return nullptr;
    return space;
}

KoDbBlockTableRecord* openModelSpaceBlock(KoDb::OpenMode mode, const KoDbDatabase* db)
{
    KoDbBlockTableRecord* model = nullptr;
    if (!db || kodbOpenObject(model, db->modelSpaceId(), mode) != Kova::eOk)
        return nullptr;
    return model;
}

Kova::ErrorStatus handleStrToObjId(const KoDbDatabase* db, const wchar_t* handle, KoDbObjectId& id, bool mustExist)
{
    if (!db || !handle || !*handle)
        return Kova::eInvalidInput;
    const KoDbHandle h(handle);
    if (h.isNull())
        return Kova::eInvalidInput;
    KoDbObjectId found;
    Kova::ErrorStatus es = const_cast<KoDbDatabase*>(db)->getObjectId(found, false, h);
    if (es != Kova::eOk)
        return es;
    if (mustExist && (!found.isValid() || found.isErased()))
        return Kova::eUnknownHandle;
    id = found;
    return Kova::eOk;
}

bool isZEB()
{
    return OxaBaseServices::service() != nullptr;
}

bool isQRM()
{
    return false;
}

KoGePoint3d midpoint(const KoGeCircArc3d& arc)
{
    return arc.evalPoint((arc.startAng() + arc.endAng()) / 2);
}

} // namespace Oxa

namespace OxaGe {

bool isCurveClosed(const KoDbCurve* curve)
{
    if (!curve)
        return false;
    if (curve->isClosed())
        return true;
    KoGePoint3d start, end;
    return curve->getStartPoint(start) == Kova::eOk && curve->getEndPoint(end) == Kova::eOk &&
           start.isEqualTo(end);
}

} // namespace OxaGe

namespace Oxa {

bool dwgContainsOxaObjects(const KoDbDatabase* db)
{
    if (!db)
        return false;
    bool found = false;
    db->kohostForEachObject([&found](KoDbObject* obj) {
        found = found || (obj->isKindOf(OxaDbEntity::desc()) && !obj->isErased());
    });
    return found;
}

} // namespace Oxa
