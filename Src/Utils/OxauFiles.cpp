#include "Utils/OxauFiles.h"

#include "OxaBaseUtils.h"
#include "Utils/OxaFileName.h"
#include "Utils/OxauCommon.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXrefGraph.h"
#include "ed/KoEdFileDialog.h"
#include "ed/KoEdFindFile.h"
#include "osx/OxaProjectUtils.h"
#include "vu/CVuUiPathname.h"
#include "win/CException.h"
#include "win/KoWinFile.h"

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <set>
#include <vector>

namespace Oxau {
namespace {

constexpr unsigned int kMsgFileNotFound = 11734;

// The file name of a drawing: its document's when it has one, else its own.
OxaRmCString drawingFileName(const KoDbDatabase* db)
{
    if (KoApDocument* doc = koDocManagerPtr()->document(db))
        return OxaRmCString(doc->fileName());
    const wchar_t* name = nullptr;
    if (db->getFilename(name) != Kova::eOk || !name)
        return OxaRmCString();
    return OxaRmCString(name);
}

// Makes a database the working one for a scope and always puts the earlier one back.
class WorkingDatabaseScope {
public:
    explicit WorkingDatabaseScope(KoDbDatabase* db) : m_prev(kodbHostApplicationServices()->workingDatabase())
    {
        kodbHostApplicationServices()->setWorkingDatabase(db);
    }
    ~WorkingDatabaseScope() { kodbHostApplicationServices()->setWorkingDatabase(m_prev); }
    WorkingDatabaseScope(const WorkingDatabaseScope&) = delete;
    WorkingDatabaseScope& operator=(const WorkingDatabaseScope&) = delete;

private:
    KoDbDatabase* m_prev;
};

bool nodeMatches(const KoDbXrefGraphNode* node, const OxaFileName& file, KoDbDatabase* db)
{
    if (node->database() == db)
        return true;
    if (node->btrId().isNull())
        return false;
    KoDbObjectPointer<KoDbBlockTableRecord> block(node->btrId(), KoDb::kForRead);
    if (block.openStatus() != Kova::eOk || !block->isFromExternalReference())
        return false;
    OxaFileName other(block->pathName().c_str());
    return other.exists() && pathsMatch(file.getFullSpec(), other.getFullSpec());
}

// Every drawing reachable from hostDb, nested references included; each drawing is searched
// once, so references that refer back to each other end the walk.
bool searchGraph(KoDbDatabase* hostDb, const OxaFileName& file, KoDbDatabase* db, std::set<KoDbDatabase*>& seen)
{
    if (!hostDb || !seen.insert(hostDb).second)
        return false;
    KoDbXrefGraph graph;
    {
        WorkingDatabaseScope scope(hostDb);
        // References not loaded at the moment are attached all the same.
        if (koedGetCurDwgXrefGraph(graph, true) != Kova::eOk)
            return false;
    }
    for (int i = 0; i < graph.numNodes(); ++i) {
        const KoDbXrefGraphNode* node = graph.node(i);
        if (nodeMatches(node, file, db))
            return true;
        if (i > 0 && searchGraph(node->database(), file, db, seen))
            return true;
    }
    return false;
}

} // namespace

Kova::ErrorStatus getFileName(bool forWrite, const wchar_t* title, const wchar_t* defaultName,
                              const wchar_t* extensions, OxaRmCString& result, bool flagA, bool flagB)
{
    int flags = forWrite ? 3 : 2;
    if (flagB)
        flags += 4;
    if (flagA)
        flags += 16;
    resbuf* answer = nullptr;
    const int rc = koedGetFileNavDialog(title, defaultName, extensions, L"PLV_DEFAULTFNAME", flags, &answer);
    Kova::ErrorStatus es = Kova::eInvalidInput;
    if (rc == 5100 && answer && answer->restype == KoRt::kStr && answer->resval.rstring) {
        result = answer->resval.rstring;
        es = Kova::eOk;
    }
    koutRelRb(answer);
    return es;
}

Kova::ErrorStatus getFileNameForWrite(const wchar_t* title, const wchar_t* defaultName, const wchar_t* extensions,
                                      OxaRmCString& result, bool flagA, bool flagB)
{
    return getFileName(true, title, defaultName, extensions, result, flagA, flagB);
}

Kova::ErrorStatus getFileNameForRead(const wchar_t* title, const wchar_t* defaultName, const wchar_t* extensions,
                                     OxaRmCString& result, bool flagA, bool flagB)
{
    return getFileName(false, title, defaultName, extensions, result, flagA, flagB);
}

Kova::ErrorStatus findStandardKovaFile(const wchar_t* fileName, OxaRmCString& path)
{
    wchar_t found[512] = {};
    if (fileName && koedFindFile(fileName, found, 512) == 5100) {
        path = found;
        return Kova::eOk;
    }
    OxaRmCString text;
    text.FormatMessage(resModule(), kMsgFileNotFound, fileName ? fileName : L"");
    Oxa::alertBox(text);
    return Kova::eInvalidInput;
}

bool isSamePath(const OxaRmCString& a, const OxaRmCString& b)
{
    CStdStr ua;
    CStdStr ub;
    OxaProjectUtils::getUNCPath(CStdStr(a.GetString()), ua);
    OxaProjectUtils::getUNCPath(CStdStr(b.GetString()), ub);
    OxaRmCString la(ua.c_str());
    OxaRmCString lb(ub.c_str());
    la.MakeLower();
    lb.MakeLower();
    CVuUiPathname pa;
    CVuUiPathname pb;
    pa.Parse(la);
    pb.Parse(lb);
    return pa.PathMatch(&pb);
}

void getFullPath(OxaRmCString& path)
{
    CVuUiPathname parsed;
    parsed.Parse(path);
    std::wstring full;
    parsed.GetFullPath(full);
    path = full.c_str();
}

bool pathsMatch(const wchar_t* a, const wchar_t* b)
{
    if (!a || !b || !*a || !*b)
        return false;
    const std::filesystem::path pa(kohost::nativePathUtf8(a));
    const std::filesystem::path pb(kohost::nativePathUtf8(b));
    std::error_code ec;
    // The same file under two names (links, "..", relative forms) is one file.
    if (std::filesystem::exists(pa, ec) && std::filesystem::exists(pb, ec))
        return std::filesystem::equivalent(pa, pb, ec) && !ec;
    CVuUiPathname na;
    CVuUiPathname nb;
    na.Parse(a);
    nb.Parse(b);
    return na.PathMatch(&nb);
}

bool abbreviatePath(const wchar_t* path, OxaRmCString& result)
{
    if (!path || !*path)
        return false;
    std::vector<wchar_t> drive(_MAX_DRIVE, L'\0');
    std::vector<wchar_t> dir(_MAX_DIR, L'\0');
    std::vector<wchar_t> fname(_MAX_FNAME, L'\0');
    std::vector<wchar_t> ext(_MAX_EXT, L'\0');
    _wsplitpath(path, drive.data(), dir.data(), fname.data(), ext.data());
    OxaRmCString name(fname.data());
    name += ext.data();

    // Both separators cut the folder; the result uses the one the path uses.
    const wchar_t* folder = dir.data();
    const wchar_t* firstSep = std::wcspbrk(folder, L"\\/");
    const wchar_t sep = firstSep ? *firstSep : L'\\';
    auto isSep = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    // A path without a drive keeps its own start: none for a relative path, one separator for
    // an absolute one and two for a network path.
    OxaRmCString lead;
    if (!drive[0]) {
        for (const wchar_t* p = folder; isSep(*p) && lead.GetLength() < 2; ++p)
            lead += *p;
    }
    std::vector<OxaRmCString> pieces;
    OxaRmCString piece;
    for (const wchar_t* p = folder;; ++p) {
        if (isSep(*p) || *p == L'\0') {
            if (!piece.IsEmpty() && piece != L"...")
                pieces.push_back(piece);
            piece.Empty();
            if (*p == L'\0')
                break;
        } else {
            piece += *p;
        }
    }
    OxaRmCString out;
    if (pieces.empty()) {
        out = L"...";
        out += sep;
    } else {
        out = drive[0] ? OxaRmCString(drive.data()) + sep : lead;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        out += i == 1 ? OxaRmCString(L"...") : pieces[i];
        out += sep;
    }
    out += name;
    result = out;
    return std::wcscmp(out, path) != 0;
}

Kova::ErrorStatus getDwgFileName(const KoDbDatabase* db, OxaRmCString& fileName)
{
    if (!db)
        return Kova::eExplodeBeforeTransform;
    fileName = drawingFileName(db);
    return Kova::eOk;
}

bool isDwgReadOnly(KoDbDatabase* db, ReadOnlyReason* reason)
{
    if (reason)
        *reason = kNotReadOnly;
    if (!db)
        return false;
    const OxaRmCString file = drawingFileName(db);
    auto answer = [&](ReadOnlyReason r) {
        if (reason)
            *reason = r;
        return true;
    };
    OxaFileName lockFile;
    lockFile.setFullSpec(file);
    lockFile.changeExtension(L"dwk");
    if (!file.IsEmpty() && lockFile.exists())
        return answer(kLockFileExists);
    CFileStatus status;
    if (!GetFileStatus(file, status))
        return false;
    if (status.m_attribute & CFile::readOnly)
        return answer(kReadOnlyAttribute);
    if (koDocManagerPtr()->document(db))
        return false;
    // The error number is only read when the check itself failed, so an earlier call's
    // leftover cannot make a writable file look read-only.
    errno = 0;
    if (_waccess(file, 6) != 0) {
        const int err = errno;
        return answer(err == EACCES || err == EBUSY ? kAccessDenied : kAccessCheckFailed);
    }
    bool attached = false;
    std::unique_ptr<KoApDocumentIterator> it(koDocManagerPtr()->newKoApDocumentIterator());
    for (; it && !it->done() && !attached; it->step())
        attached = isXrefdInto(file, db, it->document()->database());
    return attached ? answer(kXrefdIntoOpenDrawing) : false;
}

bool isXrefdInto(const wchar_t* fileName, KoDbDatabase* db, KoDbDatabase* hostDb)
{
    if (!hostDb)
        return false;
    const OxaFileName file(fileName ? fileName : L"");
    std::set<KoDbDatabase*> seen;
    return searchGraph(hostDb, file, db, seen);
}

bool isScratch(KoDbDatabase* db)
{
    if (!db)
        db = kodbHostApplicationServices()->workingDatabase();
    if (!db)
        return false;
    OxaRmCString original;
    if (Oxa::originalFileName(db, original))
        return false;
    // The given drawing's own file decides, not whichever document happens to be current.
    const OxaRmCString file = drawingFileName(db);
    if (file.IsEmpty())
        return false;
    OxaFileName name;
    name.setFullSpec(file);
    return name.extension().CompareNoCase(L".dxf") != 0;
}

std::uint64_t getLastWriteTime(const wchar_t* path)
{
    if (!path)
        return 0;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE || !file)
        return 0;
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!ok)
        return 0;
    return (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) +
           info.ftLastWriteTime.dwLowDateTime;
}

} // namespace Oxau

bool GetFileStatus(const wchar_t* path, CFileStatus& status)
{
    status = CFileStatus();
    try {
        return CFile::GetStatus(path, status) != FALSE;
    } catch (CException* e) {
        // A status that could not be read is not a status.
        e->Delete();
        status = CFileStatus();
        return false;
    }
}

HGLOBAL ReadDibFromMemory(void* header)
{
    if (!header)
        return nullptr;
    auto paletteEntries = [](unsigned bits) -> std::uint64_t {
        return bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
    };
    auto imageBytes = [](std::uint64_t width, std::uint64_t height, std::uint64_t bits) {
        return height * 4 * ((bits * width + 31) / 32);
    };
    std::uint64_t size = 0;
    const DWORD headerSize = *static_cast<const DWORD*>(header);
    if (headerSize == sizeof(BITMAPCOREHEADER)) {
        // The older header has no image size and three bytes per palette entry.
        const auto* core = static_cast<const BITMAPCOREHEADER*>(header);
        size = sizeof(BITMAPCOREHEADER) + 3 * paletteEntries(core->bcBitCount) +
               imageBytes(core->bcWidth, core->bcHeight, core->bcBitCount);
    } else {
        auto* info = static_cast<BITMAPINFOHEADER*>(header);
        if (info->biWidth < 0)
            return nullptr;
        // A top-down bitmap has a negative height; its rows take as much room.
        const std::uint64_t height =
            info->biHeight < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(info->biHeight))
                               : static_cast<std::uint64_t>(info->biHeight);
        if (info->biSizeImage == 0) {
            const std::uint64_t image =
                imageBytes(static_cast<std::uint64_t>(info->biWidth), height, info->biBitCount);
            if (image > 0xFFFFFFFFu)
                return nullptr;
            info->biSizeImage = static_cast<DWORD>(image);
        }
        const std::uint64_t colours = info->biClrUsed != 0 ? (info->biClrUsed & 0xFFFFu)
                                                           : paletteEntries(info->biBitCount);
        size = 40 + 4 * colours + info->biSizeImage;
    }
    // Nothing a header in memory can honestly describe is this large.
    constexpr std::uint64_t kLimit = std::uint64_t(1) << 31;
    if (size > kLimit)
        return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<std::size_t>(size));
    if (!block)
        return nullptr;
    void* dst = GlobalLock(block);
    if (!dst) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(dst, header, static_cast<std::size_t>(size));
    GlobalUnlock(block);
    return block;
}
