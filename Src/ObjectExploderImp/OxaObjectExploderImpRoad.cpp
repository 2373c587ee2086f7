// The road of the export: a working copy of the drawing made stand-alone through two save and
// reload passes, converted in place, copied once more into a clean drawing and written in the
// chosen version. The user's drawing is only read.
#include "ObjectExploderImp/OxaObjExplodeAction.h"
#include "ObjectExploderImp/OxaObjectExploderImp.h"
#include "ObjectExploderImp/OxaExportWalks.h"

#include "App/OxaCoreApp.h"
#include "App/OxaCoreServices.h"
#include "App/OxaHostDialogs.h"
#include "OxaAppNol.h"
#include "OxaBaseEventReactor.h"
#include "OxaBaseServices.h"
#include "OxaDbDispRepConfig.h"
#include "OxaBaseUtils.h"
#include "Utils/OxauVariables.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDatabaseSummaryInfo.h"
#include "db/KoDbFreedMemory.h"
#include "db/KoDbHostApplicationServices.h"
#include "ed/KoEdXref.h"
#include "win/KoWinFile.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <unistd.h>

namespace {

// The preview of the written drawing belongs to the module that offers the preview operation;
// the export only hands over to it, when one is bound and previews are wanted at all, and a
// preview that fails leaves the export as it was.
void offerDrawingPreview()
{
    int rasterPreview = 0;
    if (Oxau::getSysVar(L"RASTERPREVIEW", rasterPreview) != Kova::eOk || rasterPreview <= 0)
        return;
    KoApHostDialog* preview = KoApHostDialogkodbMakeDrawingPreview::instance();
    if (!preview || !preview->isAvailable())
        return;
    kodbMakeDrawingPreviewParams params;
    preview->showDialog(&params);
}

// A name for the working copy in the folder, created empty; the ".tmp" file that the name came
// with is removed when the copy's own file cannot be made.
bool makeTempIn(const std::wstring& folder, bool dwg, OxaRmCString& name)
{
    wchar_t tmp[MAX_PATH] = {};
    if (GetTempFileName(folder.c_str(), L"Oxa", 0, tmp) == 0)
        return false;
    wchar_t drive[_MAX_DRIVE], dir[_MAX_DIR], base[_MAX_FNAME], ext[_MAX_EXT];
    _wsplitpath(tmp, drive, dir, base, ext);
    wchar_t file[_MAX_PATH] = {};
    _wmakepath(file, drive, dir, base, dwg ? L"dwg" : L"dxf");
    if (FILE* f = _wfopen(file, L"w+")) {
        fclose(f);
        name = file;
        return true;
    }
    _wremove(tmp);
    return false;
}

// The folder of the drawing being exported, or the process's current one for a drawing never saved.
std::wstring drawingFolder()
{
    std::wstring folder;
    KoApDocManager* docs = kodocManager();
    KoApDocument* doc = docs ? docs->curDocument() : nullptr;
    if (doc && doc->fileName() && *doc->fileName()) {
        wchar_t drive[_MAX_DRIVE], dir[_MAX_DIR];
        _wsplitpath(doc->fileName(), drive, dir, nullptr, nullptr);
        folder = std::wstring(drive) + dir;
    }
    if (folder.empty()) {
        char cwd[256] = {};
        if (getcwd(cwd, sizeof cwd))
            for (const char* c = cwd; *c; ++c)
                folder += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    }
    return folder;
}

} // namespace

Kova::ErrorStatus OxaObjectExploderImp::getTempFileName(OxaRmCString& name, bool dwg)
{
    const std::wstring folder = drawingFolder();
    if (!folder.empty() && makeTempIn(folder, dwg, name))
        return Kova::eOk;
    wchar_t temp[1024] = {};
    if (GetTempPath(1024, temp) == 0 || !makeTempIn(temp, dwg, name))
        return Kova::eInvalidInput;
    return Kova::eOk;
}

void OxaObjectExploderImp::removeTempFiles(const OxaRmCString& name)
{
    if (name.IsEmpty())
        return;
    wchar_t drive[_MAX_DRIVE], dir[_MAX_DIR], base[_MAX_FNAME], ext[_MAX_EXT];
    _wsplitpath(name.GetString(), drive, dir, base, ext);
    for (const wchar_t* companion : {L"tmp", L"dwl", L"bak"}) {
        wchar_t file[_MAX_PATH] = {};
        _wmakepath(file, drive, dir, base, companion);
        _wremove(file);
    }
    _wremove(name.GetString());
}

void OxaObjectExploderImp::followDrawingFolder(KoDbDatabase* copy, const OxaRmCString& temp)
{
    // References given relative to the user's drawing are found from its folder, also when the
    // copy had to be kept in the system's temporary folder.
    if (const std::wstring home = drawingFolder(); !home.empty()) {
        wchar_t base[_MAX_FNAME], ext[_MAX_EXT];
        _wsplitpath(temp.GetString(), nullptr, nullptr, base, ext);
        const bool separated = home.back() == L'/' || home.back() == L'\\';
        copy->setFilename(home + (separated ? L"" : L"/") + base + ext);
    }
}

Kova::ErrorStatus OxaObjectExploderImp::saveAndReload(KoDbDatabase*& db, bool dwg)
{
    OxaRmCString temp;
    if (Kova::ErrorStatus es = getTempFileName(temp, dwg); es != Kova::eOk)
        return es;
    // Read back here, with the add-on loaded: the stand-in graphics of its objects would be
    // drawn for nothing.
    db->setSavesProxyGraphics(false);
    // The empty file only showed the folder takes files; its ".tmp" companion keeps the name. A
    // save that replaces a file makes the file system put the new one on disk at once, and the
    // removal after the read then waits for those writes: a large drawing's copy lost tens of
    // milliseconds each pass to a file read once and thrown away.
    _wremove(temp.GetString());
    Kova::ErrorStatus es = db->saveAs(temp.GetString(), true, KoDb::kDwgVersion31);
    if (es == Kova::eOk) {
        delete db;
        db = new KoDbDatabase(false, true);
        es = db->readDwgFile(temp.GetString(), 0x40, false, nullptr);
    }
    removeTempFiles(temp);
    if (es != Kova::eOk) {
        delete db;
        db = nullptr;
        Oxa::rxErrorMsg(es);
        return es;
    }
    followDrawingFolder(db, temp);
    if (es = koedXrefResolve(db, true); es != Kova::eOk) {
        Oxa::koutPrintf(GetOxaCoreAppName(), 12012);
        return es;
    }
    OxaAppNol::drawingPromoterAndIniter(db, true);
    return Kova::eOk;
}

Kova::ErrorStatus OxaObjectExploderImp::exportTheDatabase(KoDbDatabase* db, KoDb::KoDbDwgVersion version, bool dwg,
                                                          const OxaRmCString& fileName)
{
    if (!db)
        return Kova::eNullObjectPointer;
    const wchar_t* file = fileName.GetString();
    switch (version) {
    case KoDb::kDwgVersion16:
        return dwg ? Kova::eInvalidInput : db->dxfOut(file, 16, version, false);
    case KoDb::kDwgVersion21:
        return dwg ? db->saveAs(file, false, version) : Kova::eInvalidInput;
    case KoDb::kDwgVersion23:
    case KoDb::kDwgVersion25:
    case KoDb::kDwgVersion27:
    case KoDb::kDwgVersion29:
        return dwg ? db->saveAs(file, false, version) : db->dxfOut(file, 16, version, false);
    default:
        return dwg ? db->saveAs(file, true, KoDb::kDwgVersion31) : db->dxfOut(file, 16, KoDb::kDwgVersion31, false);
    }
}

void OxaObjectExploderImp::beginFakeOutWblockToIncludeDisplaySystem(KoDbDatabase* db)
{
    OxaBaseServices* base = OxaBaseServices::service();
    OxaBaseEventReactor* reactor = base ? base->eventReactor() : nullptr;
    if (!reactor || !db)
        return;
    OxaDictDispRepConfig dict(db, true);
    if (!dict.kodbDictionaryExists() || !dict.isValid(true))
        return;
    reactor->resetImportExportInfo();
    OxaStrObjIdList records;
    dict.getRecordList(records);
    if (records.isEmpty())
        return;
    KoDbObjectIdArray ids;
    for (int i = 0; i < records.count(); ++i)
        ids.append(records.idAt(i));
    reactor->addImportExportInfo(ids, OxaDbDispRepConfig::desc(), 1, true);
}

void OxaObjectExploderImp::endFakeOutWblockToIncludeDisplaySystem()
{
    OxaBaseServices* base = OxaBaseServices::service();
    if (OxaBaseEventReactor* reactor = base ? base->eventReactor() : nullptr)
        reactor->resetImportExportInfo();
}

Kova::ErrorStatus OxaObjectExploderImp::exportToMorvik_Guts(const OxaRmCString& fileName,
                                                           KoDb::KoDbDwgVersion version, bool dwg)
{
    OxaObjExplodeAction explodeScope(OxaObjExplodeAction::kExport);
    OxaExportToMorvikUCSResetter ucsScope;
    // Each copy on the road is freed as the next is made: the memory goes back to the system once,
    // at the end, not to be taken again at every step.
    const kohost::KoDbFreedMemoryHold memoryHold;
    // The drawings the road makes are large; its heaps must not keep their padding as its last
    // drawings go.
    std::optional<kohost::KoDbFreshMemory> freshMemory(std::in_place);
    // Goes before the hold, also on a throw: the working copy's freeing ends within the call.
    kohost::KoDbDrawingFreeing workingCopyGoes;

    beginExport();
    sourceDatabase = kodbHostApplicationServices()->workingDatabase();
    if (!sourceDatabase)
        return Kova::eExplodeBeforeTransform; // no drawing
    mappings.srcDatabase(sourceDatabase);

    Kova::ErrorStatus es = Kova::eOk;
    {
        // The configurations registered for this copy must not ride along with a later WBLOCK,
        // also when this one throws.
        struct FakeOut {
            FakeOut() = default;
            FakeOut(const FakeOut&) = delete;
            FakeOut& operator=(const FakeOut&) = delete;
            ~FakeOut() { OxaObjectExploderImp::endFakeOutWblockToIncludeDisplaySystem(); }
        } fakeOut;
        beginFakeOutWblockToIncludeDisplaySystem(sourceDatabase);
        es = sourceDatabase->wblock(targetDatabase);
    }
    if (es != Kova::eOk) {
        delete targetDatabase;
        targetDatabase = nullptr;
        Oxa::rxErrorMsg(es);
        return es;
    }

    KoDbDatabaseSummaryInfo* rawInfo = nullptr;
    if (es = kodbGetSummaryInfo(sourceDatabase, rawInfo); es != Kova::eOk) {
        Oxa::rxErrorMsg(es);
        return es;
    }
    std::unique_ptr<KoDbDatabaseSummaryInfo> info(rawInfo);

    for (int pass = 0; pass < 2; ++pass)
        if (es = saveAndReload(targetDatabase, dwg); es != Kova::eOk)
            return es;

    setUpExportToMorvikOptions(targetDatabase, version);
    mappings.dstDatabase(targetDatabase);
    {
        const OxaExportWalks::OwnReactorsOff reactorsOff(targetDatabase);
        if (es = explodeAllImp(targetDatabase); es != Kova::eOk)
            return es;
    }

    KoDbDatabase* rawFinal = nullptr;
    es = targetDatabase->wblock(rawFinal);
    std::unique_ptr<KoDbDatabase> finalDb(rawFinal);
    if (es != Kova::eOk) {
        Oxa::rxErrorMsg(es);
        return es;
    }
    // Nothing reads the working copy once it is copied: it goes while the copy is written, and its
    // memory goes back to the system with the final drawing's.
    mappings.dstDatabase(nullptr);
    freshMemory.reset();
    workingCopyGoes.free(std::exchange(targetDatabase, nullptr));
    kodbPutSummaryInfo(info.get(), finalDb.get());
    offerDrawingPreview();
    es = exportTheDatabase(finalDb.get(), version, dwg, fileName);
    finalDb.reset();
    Oxa::rxErrorMsg(es);
    return es;
}
