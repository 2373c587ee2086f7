// The older exporter's interactive entries. They are kept for sibling modules that still call
// them; none of them exports anything any more.
#include "ObjectExploderImp/OxaObjectExploderImpOld.h"
#include "ObjectExploderImp/OxaObjectExploderImpOldTurn.h"

#include "App/OxaCoreApp.h"
#include "ObjectExploderImp/OxaObjectExploderImp.h"
#include "OxaAppNol.h"
#include "OxaBasePreferences.h"
#include "OxaBaseUtils.h"
#include "Utils/OxauDialogs.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDatabaseSummaryInfo.h"
#include "ed/KoEdXref.h"

#include <memory>

// Refuses the old export calls and hands the single steps to the inner exporter. The
// exportToMorvik entries never return eOk. Steps that depend on this object's settings go through
// a Turn, which copies them in, runs one call and brings the view flags and bind type back. Steps
// without such settings call OxaObjectExploderImp directly.
Kova::ErrorStatus OxaObjectExploderImpOld::exportToMorvik() { return Kova::eInvalidInput; }

Kova::ErrorStatus OxaObjectExploderImpOld::exportToMorvik_Guts(const OxaRmCString&, KoDb::KoDbDwgVersion, bool)
{
    return Kova::eInvalidInput;
}

Kova::ErrorStatus OxaObjectExploderImpOld::exportToMorvik(KoDb::KoDbDwgVersion, bool dwg, bool useFileDialog)
{
    if (isLongTransactionHappening())
        return Kova::eInvalidInput;
    // Both fields are set before the name is asked for, because the Turn made in
    // getFilenameFromUser copies them into the inner exporter.
    fromCommandLine = !useFileDialog;
    maintainProps = OxaBasePreferences::maintainExplodedObjectBlockProps(true);
    OxaRmCString path;
    if (Kova::ErrorStatus es = getFilenameFromUser(path, dwg, false); es != Kova::eOk)
        return es;
    return Kova::eInvalidInput;
}

Kova::ErrorStatus OxaObjectExploderImpOld::getFilenameFromUser(OxaRmCString& path, bool dwg, bool askOverwrite)
{
    // The temporary Turn lives to the end of this statement, so the rewritten fields are copied
    // back once the step has run.
    return Turn(*this)->getFilenameFromUser(path, dwg, askOverwrite);
}

void OxaObjectExploderImpOld::proposedFileName(OxaRmCString& path, bool dwg)
{
    Turn(*this)->proposedFileName(path, dwg);
}

// Replaces the caller's database with one read back from a temporary file. If the save or the read
// fails, db is deleted and set to null; if only the xrefs fail to resolve, db stays valid and is
// still the caller's. The file stays on disk, its name handed back in tempName.
Kova::ErrorStatus OxaObjectExploderImpOld::saveAndReload(KoDbDatabase*& db, bool dwg, OxaRmCString& tempName)
{
    tempName = dwg ? L"temp.dwg" : L"temp.dxf";
    if (Kova::ErrorStatus es = getTempFileName(tempName, dwg); es != Kova::eOk)
        return es;
    if (!db)
        return Kova::eNullObjectPointer;
    std::unique_ptr<KoDbDatabaseSummaryInfo> info;
    Kova::ErrorStatus es = db->saveAs(tempName.GetString(), true, KoDb::kDwgVersion31);
    if (es == Kova::eOk) {
        KoDbDatabaseSummaryInfo* read = nullptr;
        // Read before the old database is deleted, to be put on the new one. A failure here only
        // means that no summary is carried over.
        if (kodbGetSummaryInfo(db, read) == Kova::eOk)
            info.reset(read);
        delete db;
        db = new KoDbDatabase(false, true);
        es = db->readDwgFile(tempName.GetString(), 0x40, false, nullptr);
    }
    if (es != Kova::eOk) {
        delete db;
        db = nullptr;
        Oxa::rxErrorMsg(es);
        return es;
    }
    if (info)
        kodbPutSummaryInfo(info.get(), db);
    // Must come before the xrefs are resolved, since relative references are found from the folder
    // in the copy's file name.
    OxaObjectExploderImp::followDrawingFolder(db, tempName);
    if (es = koedXrefResolve(db, true); es != Kova::eOk) {
        Oxa::koutPrintf(GetOxaCoreAppName(), 12012);
        return es;
    }
    OxaAppNol::drawingPromoterAndIniter(db, true);
    return Kova::eOk;
}

Kova::ErrorStatus OxaObjectExploderImpOld::getTempFileName(OxaRmCString& name, bool dwg)
{
    return Turn(*this)->getTempFileName(name, dwg);
}

void OxaObjectExploderImpOld::removeTempFiles(const OxaRmCString& name) { OxaObjectExploderImp::removeTempFiles(name); }

void OxaObjectExploderImpOld::beginFakeOutWblockToIncludeDisplaySystem(KoDbDatabase* db)
{
    OxaObjectExploderImp::beginFakeOutWblockToIncludeDisplaySystem(db);
}

void OxaObjectExploderImpOld::endFakeOutWblockToIncludeDisplaySystem()
{
    OxaObjectExploderImp::endFakeOutWblockToIncludeDisplaySystem();
}

Kova::ErrorStatus OxaObjectExploderImpOld::exportTheDatabase(KoDbDatabase* db, KoDb::KoDbDwgVersion version, bool dwg,
                                                            const OxaRmCString& fileName)
{
    switch (version) {
    case KoDb::kDwgVersion16:
    case KoDb::kDwgVersion21:
    case KoDb::kDwgVersion23:
    case KoDb::kDwgVersion25:
        return OxaObjectExploderImp::exportTheDatabase(db, version, dwg, fileName);
    // Versions 27 and 29 land here too and are written as 31, though the inner exporter could
    // write them as they are.
    default:
        return OxaObjectExploderImp::exportTheDatabase(db, KoDb::kDwgVersion31, dwg, fileName);
    }
}

// Works both ways. An index of -1 asks for the position of version: 23 gives 1, and one not in the
// table, such as 16, gives 3. With another index, version is set instead: 0 gives 21, and 3 or
// anything out of range gives 31.
void OxaObjectExploderImpOld::exportFormatOption(int& index, KoDb::KoDbDwgVersion& version)
{
    static const KoDb::KoDbDwgVersion versions[] = {KoDb::kDwgVersion21, KoDb::kDwgVersion23, KoDb::kDwgVersion25};
    if (index == -1) {
        index = 3;
        for (int i = 0; i < 3; ++i)
            if (versions[i] == version)
                index = i;
        return;
    }
    version = index >= 0 && index < 3 ? versions[index] : KoDb::kDwgVersion31;
}

void OxaObjectExploderImpOld::showCurrentSettings(KoDb::KoDbDwgVersion version)
{
    int index = -1;
    exportFormatOption(index, version);
    // The format list names six formats; the fourth of this exporter is written as the last of them.
    Turn(*this)->printSettingsLine(index == 3 ? 5 : index);
}

void OxaObjectExploderImpOld::askAboutXrefs()
{
    if (!xrefsPresent)
        return;
    OxaRmCString question;
    question.LoadString(GetOxaCoreAppName(), 12025);
    bool yes = bindXrefs;
    // The answer counts only when the prompt returns 3; otherwise bindXrefs and the bind type stay
    // as they were.
    if (Oxau::yesNoPromptDef(question.GetString(), yes, bindXrefs) != 3)
        return;
    bindXrefs = yes;
    if (yes)
        getBindType();
}

void OxaObjectExploderImpOld::getBindType() { Turn(*this)->getBindType(); }
