// The path of the exported drawing: proposed from the drawing's own name, confirmed or changed by
// the user, and accepted only in a writable folder and when an existing file may be replaced.
#include "ObjectExploderImp/OxaObjectExploderImp.h"
#include "ObjectExploderImp/OxaObjectExploderImpOld.h"

#include "App/OxaCoreApp.h"
#include "OxaBaseUtils.h"
#include "OxaDbUtils.h"
#include "Prompt/OxaUiPromptString.h"
#include "Utils/OxauDialogs.h"
#include "Utils/OxauFiles.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "vu/CVuUiPathname.h"
#include "win/KoWinFile.h"
#include "win/KoWinSystem.h"

#include <cstdio>
#include <cwctype>

namespace {

// Cuts a path with _wsplitpath into zeroed buffers, so a part the path lacks reads as an empty
// string. The drive keeps its colon, the folder its final slash and the extension its dot:
// "C:/jobs/plan.dwg" gives "C:", "/jobs/", "plan" and ".dwg". Drive and folder can therefore be
// joined again without adding a separator.
struct SplitPath {
    wchar_t drive[_MAX_DRIVE] = {};
    wchar_t dir[_MAX_DIR] = {};
    wchar_t name[_MAX_FNAME] = {};
    wchar_t ext[_MAX_EXT] = {};
    explicit SplitPath(const wchar_t* path) { _wsplitpath(path, drive, dir, name, ext); }
};

// When the host gives no folder, both strings stay as the caller passed them; proposedFileName
// passes empty ones, and the proposal is then a bare file name.
void roamableRoot(OxaRmCString& drive, OxaRmCString& dir)
{
    std::wstring root;
    if (kodbHostApplicationServices()->getRoamableRootFolder(root) != Kova::eOk)
        return;
    SplitPath parts(root.c_str());
    drive = parts.drive;
    dir = parts.dir;
}

// Compares without regard to case, so that resolveEntered keeps an extension typed as ".DWG"
// instead of replacing it.
bool sameText(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return true;
}

// The entered text taken relative to the proposal's folder, with the output extension.
OxaRmCString resolveEntered(const OxaRmCString& proposal, const OxaRmCString& entered, bool dwg)
{
    SplitPath proposed(proposal.GetString());
    std::wstring folder = std::wstring(proposed.drive) + proposed.dir;
    std::wstring text = entered.GetString();
    // With the proposal in "C:/jobs/", the entry "out" becomes "C:/jobs/out", and the missing
    // extension is then added as ".dwg". A slash is put in only when the folder does not end in
    // one, and an entry that already has its own root is left alone.
    if (PathIsRelativeW(text.c_str()) && !folder.empty())
        text = folder + (folder.back() == L'/' || folder.back() == L'\\' ? L"" : L"/") + text;
    CVuUiPathname path;
    // Text that is no file path gives an empty result, which getFilenameFromUser answers by asking
    // again.
    if (path.Parse(text.c_str()) != CVuUiPathname::kFilePath)
        return OxaRmCString();
    std::wstring full = path.fullPath();
    SplitPath parts(full.c_str());
    const wchar_t* wanted = dwg ? L".dwg" : L".dxf";
    // Another extension is replaced, not added to: "out.v2" splits into "out" and ".v2" and comes
    // back as "out.dwg".
    if (!sameText(parts.ext, wanted)) {
        wchar_t joined[_MAX_PATH] = {};
        _wmakepath(joined, parts.drive, parts.dir, parts.name, wanted);
        full = joined;
    }
    return OxaRmCString(full);
}

// Whether a file can be made in the folder; the probe file is removed again.
bool folderIsWritable(const std::wstring& folder)
{
    wchar_t probe[MAX_PATH] = {};
    // With 0 as its number argument GetTempFileName picks an unused name and creates the file
    // itself, so a failure here already shows that nothing can be made in the folder.
    if (GetTempFileName(folder.c_str(), L"ZEB", 0, probe) == 0)
        return false;
    HANDLE h = CreateFileW(probe, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    const bool ok = h != INVALID_HANDLE_VALUE;
    // The handle was opened without sharing, so it must be closed before the probe can be deleted.
    // The deletion also runs when the second opening failed, because GetTempFileName has left a
    // file behind.
    if (ok)
        CloseHandle(h);
    DeleteFileW(probe);
    return ok;
}

bool folderExists(const std::wstring& folder)
{
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so a missing folder would
    // pass for an existing one without the first test.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The folder as the message shows it: backslashes and no final one.
OxaRmCString shownFolder(const std::wstring& folder)
{
    OxaRmCString shown(folder);
    shown.Replace(L'/', L'\\');
    // The length test keeps a lone backslash, while "C:/jobs/" is shown as "C:\jobs".
    while (shown.GetLength() > 1 && shown.Right(1) == L"\\")
        shown = shown.Left(shown.GetLength() - 1);
    return shown;
}

// Compares parsed paths, not their text. A drawing without a file name has nothing on disk to
// lose, so it matches no path.
bool isTheDrawingBeingExported(const OxaRmCString& path)
{
    KoApDocManager* docs = kodocManager();
    KoApDocument* doc = docs ? docs->curDocument() : nullptr;
    if (!doc || !doc->fileName() || !*doc->fileName())
        return false;
    CVuUiPathname a, b;
    a.Parse(path.GetString());
    b.Parse(doc->fileName());
    return a.PathMatch(&b);
}

} // namespace

// Builds the proposal from the first source that yields a name: the document's file name, the
// original name stored for its database, then text 12008. The user's roamable folder is used when
// the file name has no folder part and when text 12008 has to serve; a name from the database is
// proposed without a folder.
void OxaObjectExploderImp::proposedFileName(OxaRmCString& path, bool dwg)
{
    KoApDocManager* docs = kodocManager();
    KoApDocument* doc = docs ? docs->curDocument() : nullptr;
    std::wstring fileName = doc && doc->fileName() ? doc->fileName() : L"";
    // A drawing opened by a relative name lies in the working folder, not in the user's folder.
    if (!fileName.empty()) {
        CVuUiPathname full;
        if (full.Parse(fileName.c_str()) == CVuUiPathname::kFilePath)
            fileName = full.fullPath();
    }
    OxaRmCString drive, dir, name;
    if (!fileName.empty()) {
        SplitPath parts(fileName.c_str());
        name = parts.name;
        drive = parts.drive;
        dir = parts.dir;
        if (dir.IsEmpty())
            roamableRoot(drive, dir);
    } else {
        name = Oxa::originalFileName(doc ? doc->database() : nullptr);
        if (!name.IsEmpty()) {
            SplitPath parts(name.GetString());
            name = parts.name;
        } else {
            roamableRoot(drive, dir);
            name.LoadString(GetOxaCoreAppName(), 12008);
        }
    }
    const OxaRmCString file = filePrefix + name + fileSuffix;
    wchar_t joined[_MAX_PATH] = {};
    // _wmakepath puts in the dot before the extension itself, so "dwg" and "dxf" are given without
    // one.
    _wmakepath(joined, drive.GetString(), dir.GetString(), file.GetString(), dwg ? L"dwg" : L"dxf");
    path = joined;
}

// Asks until a path passes every check or the user gives up. Each refusal prints its reason or
// simply asks again, and only the last line returns eOk. After a cancel, path holds the proposal
// and not a chosen file, so the caller must look at the status first.
Kova::ErrorStatus OxaObjectExploderImp::getFilenameFromUser(OxaRmCString& path, bool dwg, bool askOverwrite)
{
    OxaRmCString proposal;
    proposedFileName(proposal, dwg);
    OxaRmCString title;
    title.LoadString(GetOxaCoreAppName(), 12009);
    for (;;) {
        // Each round starts from the proposal again, so a refused path does not become the next
        // default.
        path = proposal;
        if (fromCommandLine) {
            OxaUiPromptStringDef prompt(title.GetString(), path.GetString(), 1);
            if (prompt.getString() != OxaUiPr::eOk)
                return Kova::eInvalidInput;
            path = resolveEntered(proposal, prompt.m_result, dwg);
        } else {
            OxaRmCString chosen;
            if (Kova::ErrorStatus es = Oxau::getFileNameForWrite(title.GetString(), path.GetString(),
                                                                 dwg ? L"dwg" : L"dxf", chosen, false, false);
                es != Kova::eOk)
                return es;
            path = chosen;
        }
        if (path.IsEmpty())
            continue;

        SplitPath parts(path.GetString());
        const std::wstring folder = std::wstring(parts.drive) + parts.dir;
        // The older exporter only asks that the folder be there.
        const std::wstring probed = folder.empty() ? std::wstring(L".") : folder;
        if (m_old ? !folderExists(probed) : !folderIsWritable(probed)) {
            Oxa::koutPrintf(GetOxaCoreAppName(), 12010, shownFolder(folder).GetString());
            continue;
        }
        // Replacing the drawing being exported would lose the user's drawing to its plain copy.
        if (isTheDrawingBeingExported(path)) {
            Oxa::koutPrintf(GetOxaCoreAppName(), 12097, path.GetString());
            continue;
        }
        // Mode 0 asks only whether the file exists; a new file needs no further check.
        if (_waccess(path.GetString(), 0) == 0) {
            // "r+" opens an existing file for writing without emptying it, so a read-only or
            // locked file is found out here while its content stays untouched. It is closed again
            // before the user is asked.
            if (FILE* f = _wfsopen(path.GetString(), L"r+", 0x20)) {
                fclose(f);
                bool yes = false;
                if (askOverwrite) {
                    OxaRmCString question;
                    question.LoadString(GetOxaCoreAppName(), 12023);
                    // The answer starts as no, and anything but a confirmed yes goes back to
                    // choosing a path. With askOverwrite off, the existing file is accepted
                    // without a question.
                    if (Oxau::yesNoPromptDef(question.GetString(), yes, false) != 3 || !yes)
                        continue;
                }
            } else {
                if (fromCommandLine || m_old) {
                    Oxa::koutPrintf(GetOxaCoreAppName(), 12011, path.GetString());
                } else {
                    OxaRmCString format, text;
                    format.LoadString(GetOxaCoreAppName(), 12011);
                    text.Format(format.GetString(), path.GetString());
                    Oxau::taskDialog(text.GetString(), 0);
                }
                continue;
            }
        }
        return Kova::eOk;
    }
}
