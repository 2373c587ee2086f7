#include "Utils/OxauCoordinates.h"

#include "App/OxaBaseEditorReactor.h"
#include "App/OxaCoreServices.h"
#include "KoResbuf.h"
#include "OxaBaseUcs.h"
#include "OxaBaseUtils.h"
#include "OxaTol.h"
#include "Utils/OxauDocuments.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "ed/jig/KoEdView.h"
#include "ge/KoGeTol.h"

#include <algorithm>
#include <cmath>

namespace Oxau {

namespace {

enum CoordSystem : short { kWorld = 0, kUser = 1, kDisplay = 2 };

KoGePoint3d trans(const KoGePoint3d& point, short from, short to)
{
    resbuf rbFrom{};
    rbFrom.restype = KoRt::kShort;
    rbFrom.resval.rint = from;
    resbuf rbTo = rbFrom;
    rbTo.resval.rint = to;
    const kods_point in = {point.x, point.y, point.z};
    // A failed conversion leaves the point where it was.
    kods_point out = {point.x, point.y, point.z};
    if (koedTrans(in, &rbFrom, &rbTo, 0, out) != KoRes::kNorm)
        return point;
    return {out[0], out[1], out[2]};
}

KoDbDatabase* workingDatabase()
{
    return kodbHostApplicationServices()->workingDatabase();
}

bool readViewDir(KoGeVector3d& dir)
{
    KoGePoint3d value;
    if (getSysVar(L"VIEWDIR", value) != Kova::eOk)
        return false;
    dir.set(value.x, value.y, value.z);
    return true;
}

} // namespace

KoGePoint3d dcsToUcs(const KoGePoint2d& point)
{
    return trans({point.x, point.y, 0.0}, kDisplay, kUser);
}

KoGePoint3d dcsToWcs(const KoGePoint2d& point)
{
    return trans({point.x, point.y, 0.0}, kDisplay, kWorld);
}

KoGePoint2d ucsToDcs(const KoGePoint3d& point)
{
    const KoGePoint3d p = trans(point, kUser, kDisplay);
    return {p.x, p.y};
}

KoGePoint2d wcsToDcs(const KoGePoint3d& point)
{
    const KoGePoint3d p = trans(point, kWorld, kDisplay);
    return {p.x, p.y};
}

KoGeVector3d viewDirUcs()
{
    KoGeVector3d dir;
    return readViewDir(dir) ? dir : KoGeVector3d::kZAxis;
}

KoGeVector3d viewDirWcs()
{
    KoGeVector3d dir;
    return readViewDir(dir) ? Oxa::ucsToWcs(dir) : KoGeVector3d::kZAxis;
}

KoGeVector3d viewDirForCurrentViewport()
{
    KoGeVector3d dir;
    if (!readViewDir(dir))
        return KoGeVector3d::kZAxis;
    return Oxa::ucsToWcs(dir).normal(KoGeContext::gTol);
}

void getDcsToWcsOriginMatrix(KoGeMatrix3d& mat, const KoGePoint3d&)
{
    const KoGeVector3d z = viewDirWcs().normal(KoGeContext::gTol);
    double twist = 0.0;
    if (getSysVar(L"VIEWTWIST", twist) != Kova::eOk)
        twist = 0.0;
    KoGeVector3d x;
    KoGeContext::gOrthoVector(z, x);
    x.normalize();
    KoGeVector3d y = z.crossProduct(x).normal();
    x.rotateBy(-twist, z);
    y.rotateBy(-twist, z);
    mat.setCoordSystem(KoGePoint3d::kOrigin, x, y, z);
}

KoGeMatrix3d& getUcsToWcsOffsetByElevation(KoGeMatrix3d& mat, KoDbDatabase* db)
{
    if (!db)
        db = workingDatabase();
    mat = Oxa::getUcsToWcsMatrix(db);
    if (!db)
        return mat;
    const double elevation = isPaperSpace(db, false) ? db->pelevation() : db->elevation();
    mat.postMultBy(KoGeMatrix3d::translation({0.0, 0.0, elevation}));
    return mat;
}

double getCurrentElevation()
{
    KoDbDatabase* db = workingDatabase();
    if (!db)
        return 0.0;
    return isPaperSpace(db, false) ? db->pelevation() : db->elevation();
}

double getCurrentElevation(const KoGePoint3d& worldPoint)
{
    KoDbDatabase* db = workingDatabase();
    if (db && isPaperSpace(db, false))
        return db->pelevation();
    return Oxa::wcsToUcs(worldPoint).z;
}

void getCurrentViewportInfo(KoDbObjectId& viewportId, int& viewportNumber)
{
    viewportNumber = 0;
    viewportId = koedGetCurViewportObjectId();
    if (viewportId.isNull()) {
        viewportNumber = -1;
        getSysVar(L"CVPORT", viewportNumber);
    }
}

double pixelSize()
{
    double viewHeight = 100.0;
    if (getSysVar(L"VIEWSIZE", viewHeight) != Kova::eOk)
        viewHeight = 100.0;
    double pixels = 480.0;
    KoGePoint2d screen;
    if (getSysVar(L"SCREENSIZE", screen) == Kova::eOk)
        pixels = std::max(screen.y, 10.0);
    return std::max(viewHeight / pixels, OxaTol::sTight);
}

double pointMarkerSize(OxaStreamKova*, double size)
{
    if (size > 0.0)
        return size;
    double viewHeight = 0.0;
    if (OxaCoreServices* hub = OxaCoreServices::service())
        if (OxaBaseEditorReactor* reactor = hub->editorReactor())
            viewHeight = reactor->viewSize();
    if (viewHeight == 0.0 && getSysVar(L"VIEWSIZE", viewHeight) != Kova::eOk)
        viewHeight = 0.0;
    const double half = viewHeight / 2.0;
    return size == 0.0 ? half * 0.05 : half * (-size / 100.0);
}

double getLineWeightScale()
{
    return 10.0;
}

int convertLWToPixel(int lineWeight, double scale)
{
    if (lineWeight < 1)
        return 1;
    if (lineWeight <= 25)
        lineWeight = 10;
    // The scale counts in whole steps; a NaN or huge scale must not reach the integer cast.
    const double clamped = std::isfinite(scale) ? std::clamp(scale, -1.0e6, 1.0e6) : 0.0;
    const long long pixels = (static_cast<long long>(lineWeight / 10) * static_cast<long long>(clamped)) / 10;
    return static_cast<int>(std::clamp<long long>(pixels, 1, 23));
}

bool isDwgFutureVersion(KoDbDatabase* db)
{
    return Oxa::isDwgFutureVersion(db);
}

bool isDwgOldVersion(KoDbDatabase* db)
{
    return Oxa::isDwgOldVersion(db);
}

} // namespace Oxau
