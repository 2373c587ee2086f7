// Paths, file names and file tests.
#include "UtilsFixture.h"
#include "KoText.h"
#include "Utils/OxaFileName.h"
#include "Utils/OxauFiles.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "kodb.h"
#include "ed/KoEdFindFile.h"
#include "win/KoRegistry.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FilesTest : public UtilsSession {
protected:
    std::wstring makeFile(const fs::path& p, const char* content = "x")
    {
        // The stream is a temporary that closes at the end of this statement, so the content is on
        // disk before the path is returned.
        std::ofstream(p) << content;
        return p.wstring();
    }
};

TEST_F(FilesTest, AbbreviatePath)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* result;
        bool changed;
    };
    // Each call shortens a path by one step. The second folder turns into dots, as b does in the
    // third case, and dots already there swallow the folder behind them, as k does in the fourth.
    // When no folder follows the dots, the dots themselves go. A path with a single folder stays
    // as it is, while a file directly under the drive loses the drive to the dots.
    const Case cases[] = {
        {L"D:\\x\\file.txt", L"D:\\x\\file.txt", false},
        {L"D:\\file.txt", L"...\\file.txt", true},
        {L"D:\\a\\b\\k\\d\\f.txt", L"D:\\a\\...\\k\\d\\f.txt", true},
        {L"D:\\a\\...\\k\\d\\f.txt", L"D:\\a\\...\\d\\f.txt", true},
        {L"D:\\a\\...\\f.txt", L"D:\\a\\f.txt", true},
        {L"D:\\a\\f.txt", L"D:\\a\\f.txt", false},
        {L"/home/u/x/f.dwg", L"/home/.../x/f.dwg", true}, // this system's separator
        {L"a\\b\\c\\f.txt", L"a\\...\\c\\f.txt", true},   // relative stays relative
        {L"\\\\srv\\share\\a\\f.txt", L"\\\\srv\\...\\a\\f.txt", true},
    };
    for (const Case& c : cases) {
        // A fresh string for each case shows that the output is filled even when nothing was
        // shortened. Only an empty path leaves it alone, as the check after the loop shows.
        OxaRmCString out;
        EXPECT_EQ(Oxau::abbreviatePath(c.path, out), c.changed) << kohost::toUtf8(c.path);
        EXPECT_EQ(out, c.result) << kohost::toUtf8(c.path);
    }
    OxaRmCString untouched(L"kept");
    EXPECT_FALSE(Oxau::abbreviatePath(L"", untouched));
    EXPECT_EQ(untouched, L"kept");
}

TEST_F(FilesTest, FileNameParts)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* drive;
        const wchar_t* folder;
        const wchar_t* name;
        const wchar_t* ext;
    };
    // The folder keeps its leading and trailing separators and any mix of the two kinds. The
    // extension starts at the last dot and includes it, so floor.tar.gz splits into floor.tar and
    // .gz.
    const Case cases[] = {
        {L"C:\\plans\\floor.dwg", L"C:", L"\\plans\\", L"floor", L".dwg"},
        {L"/plans/sub/floor.dwg", L"", L"/plans/sub/", L"floor", L".dwg"},
        {L"/plans\\mixed/floor.tar.gz", L"", L"/plans\\mixed/", L"floor.tar", L".gz"},
        {L"noext", L"", L"", L"noext", L""},
        {L"/only/folder/", L"", L"/only/folder/", L"", L""},
    };
    for (const Case& c : cases) {
        OxaFileName f;
        f.setFullSpec(c.path);
        EXPECT_EQ(f.drive(), c.drive) << kohost::toUtf8(c.path);
        EXPECT_EQ(f.folder(), c.folder) << kohost::toUtf8(c.path);
        EXPECT_EQ(f.name(), c.name) << kohost::toUtf8(c.path);
        EXPECT_EQ(f.extension(), c.ext) << kohost::toUtf8(c.path);
        // Joined together, the parts must give back the input exactly, with no separator changed.
        EXPECT_EQ(f.getFullSpec(), c.path);
    }
    OxaFileName f;
    f.setFullSpec(L"/a/b/old.dwg");
    EXPECT_EQ(f.fullPathNoExtension(), L"/a/b/old");
    // Replaces the name and the extension together and leaves the folder alone.
    f.setFileNameEx(L"new.dxf");
    EXPECT_EQ(f.getFullSpec(), L"/a/b/new.dxf");
    EXPECT_EQ(f.getFileNameEx(), L"new.dxf");
    // A missing dot is added and an existing one is not doubled. Empty and null both remove the
    // extension, and since the same object goes through the loop, the third entry really clears a
    // .bak.
    const std::pair<const wchar_t*, const wchar_t*> extensions[] = {
        {L"bak", L".bak"}, {L".bak", L".bak"}, {L"", L""}, {nullptr, L""}};
    for (const auto& [given, ext] : extensions) {
        f.changeExtension(given);
        EXPECT_EQ(f.extension(), ext);
    }
}

TEST_F(FilesTest, BuiltInPlaces)
{
    // The folder variant leaves name and extension empty, while the file variant fills in the name
    // as well. Both must agree on the folder.
    OxaFileName folder(OxaFileName::kModuleFolder);
    EXPECT_FALSE(folder.folder().IsEmpty());
    EXPECT_TRUE(folder.name().IsEmpty() && folder.extension().IsEmpty());
    OxaFileName program(OxaFileName::kModuleFile);
    EXPECT_FALSE(program.name().IsEmpty());
    EXPECT_EQ(program.folder(), folder.folder());

    OxaFileName temp(OxaFileName::kTempFolder);
    OxaFileName tempFile(OxaFileName::kTempFile);
    EXPECT_FALSE(temp.folder().IsEmpty());
    EXPECT_EQ(tempFile.name().Left(1), L"~");
    // Only a name is made up, starting with a tilde. The file itself is not created.
    EXPECT_FALSE(tempFile.exists());
    // Compares the directories on disk rather than their spelling, so different separators or
    // links do not matter.
    EXPECT_TRUE(fs::equivalent(kohost::nativePathUtf8(tempFile.folder()), kohost::nativePathUtf8(temp.folder())));

    // These places have no counterpart here and give an empty path instead of an error.
    for (auto none : {OxaFileName::kNone, OxaFileName::kWindowsFolder, OxaFileName::kSystemFolder})
        EXPECT_TRUE(OxaFileName(none).getFullSpec().IsEmpty());

    // The desktop comes from the user's shell folders, with a separator added.
    OxaFileName noDesktop(OxaFileName::kDesktopFolder);
    // Has to be checked before the registry value is written below, because from then on the
    // folder is known.
    EXPECT_TRUE(noDesktop.getFullSpec().IsEmpty());
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER,
                              L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0, nullptr,
                              0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::wstring desk = L"/home/someone/Desk";
    // The size is given in bytes and includes the terminating null, so the 18 characters of this
    // path count as 19.
    RegSetValueExW(key, L"Desktop", 0, REG_SZ, reinterpret_cast<const BYTE*>(desk.c_str()),
                   static_cast<DWORD>((desk.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    OxaFileName desktop(OxaFileName::kDesktopFolder);
    // The added separator is a backslash even though the stored path uses forward slashes. The
    // favorites folder has no value under the key and stays empty.
    EXPECT_EQ(desktop.getFullSpec(), L"/home/someone/Desk\\");
    EXPECT_EQ(OxaFileName(OxaFileName::kFavoritesFolder).getFullSpec(), L"");
}

TEST_F(FilesTest, RelativePathsAreSearchedOnceAndNetworkPathsNever)
{
    const fs::path dir = tempDir("support");
    kohost::addSupportFolder(dir.wstring());
    const std::wstring found = makeFile(dir / "Layers.dwg");
    OxaFileName first(L"Layers.dwg");
    EXPECT_EQ(first.getFullSpec(), found.c_str());
    // The second lookup, in other letter case, comes from the one-entry cache.
    fs::remove(found);
    // The file is gone by now, so a real search would fail. Getting the old path back proves that
    // the cache answered, ignoring letter case but returning the spelling found on disk.
    OxaFileName second(L"LAYERS.DWG");
    EXPECT_EQ(second.getFullSpec(), found.c_str());

    OxaFileName missing(L"Missing.dwg");
    // A failed search leaves the name as it was given, without a folder.
    EXPECT_EQ(missing.getFullSpec(), L"Missing.dwg");
    EXPECT_FALSE(missing.exists());
    // Puts an entry named like the server into the support folder. The name with two leading
    // slashes must still come back unchanged.
    makeFile(dir / "srv");
    OxaFileName network(L"//srv/share/a.dwg");
    EXPECT_EQ(network.getFullSpec(), L"//srv/share/a.dwg");
}

TEST_F(FilesTest, AssociatedTypeIsTheExtensionOnce)
{
    OxaFileName f;
    f.setFullSpec(L"/a/plan.dwg");
    OxaRmCString expected(L"DWG");
    OxaRmCString suffix;
    // The suffix is loaded from the module's string table, so the expected text follows the
    // resource. For plan.dwg the type is DWG, in capitals and without the dot, followed by that
    // suffix.
    suffix.LoadString(L"OxaCore70", 11842);
    expected += suffix;
    EXPECT_EQ(f.associatedType(), expected);
    EXPECT_TRUE(f.associatedAppExe().IsEmpty());
    EXPECT_EQ(f.associatedIcon(), nullptr);
    f.changeExtension(L"txt");
    EXPECT_EQ(f.associatedType(), expected); // worked out once
}

TEST_F(FilesTest, PathComparisons)
{
    const fs::path dir = tempDir("cmp");
    const std::wstring a = makeFile(dir / "a.dwg");
    const std::wstring b = makeFile(dir / "b.dwg");
    std::wstring back = a;
    for (wchar_t& c : back)
        if (c == L'/')
            c = L'\\';
    // Leaves the folder and enters it again, so it names the same file with a different spelling.
    const std::wstring dotted = (dir / ".." / dir.filename() / "a.dwg").wstring();
    EXPECT_TRUE(Oxau::pathsMatch(a.c_str(), dotted.c_str()));
    EXPECT_TRUE(Oxau::pathsMatch(a.c_str(), back.c_str()));
    EXPECT_FALSE(Oxau::pathsMatch(a.c_str(), b.c_str()));
    EXPECT_FALSE(Oxau::pathsMatch(a.c_str(), L""));
    EXPECT_TRUE(Oxau::isSamePath(OxaRmCString(a.c_str()), OxaRmCString(back.c_str())));
    // Drive letter, separator and letter case are all ignored here. Neither file is created by the
    // test, so the comparison works on the text alone.
    EXPECT_TRUE(Oxau::isSamePath(OxaRmCString(L"C:\\x\\Y.dwg"), OxaRmCString(L"/x/y.dwg")));
    EXPECT_FALSE(Oxau::isSamePath(OxaRmCString(a.c_str()), OxaRmCString(b.c_str())));

    // The path is changed in place. The sub folder cancels out against the two dots without having
    // to exist, and the rest is placed under the current directory.
    OxaRmCString rel(L"sub\\..\\plan.dwg");
    Oxau::getFullPath(rel);
    EXPECT_EQ(fs::path(kohost::toUtf8(rel.GetString())), fs::current_path() / "plan.dwg");
}

TEST_F(FilesTest, ReadOnlyReasons)
{
    // Starts with a value other than the expected one, so the check shows that the reason is
    // written even when the answer is no.
    Oxau::ReadOnlyReason reason = Oxau::kAccessDenied;
    EXPECT_FALSE(Oxau::isDwgReadOnly(nullptr, &reason));
    EXPECT_EQ(reason, Oxau::kNotReadOnly);

    const fs::path dir = tempDir("ro");
    const std::wstring path = (dir / "plan.dwg").wstring();
    ASSERT_EQ(kodocManager()->saveDocument(doc(), path.c_str()), Kova::eOk);
    EXPECT_FALSE(Oxau::isDwgReadOnly(db(), nullptr)); // no reason asked for

    // An empty-handed lock is enough: the mere presence of a .dwk file with the drawing's name
    // beside it makes the drawing read-only. It is removed again before the next cause is set up,
    // so that each reason is seen alone.
    makeFile(dir / "plan.dwk");
    EXPECT_TRUE(Oxau::isDwgReadOnly(db(), &reason));
    EXPECT_EQ(reason, Oxau::kLockFileExists);
    fs::remove(dir / "plan.dwk");

    // Write permission is taken from owner, group and others, so the result does not depend on
    // which of them the test runs as. The owner gets it back below, since the last check expects a
    // writable file.
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_TRUE(Oxau::isDwgReadOnly(db(), &reason));
    EXPECT_EQ(reason, Oxau::kReadOnlyAttribute);
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);

    // A drawing without a document is checked for access too; an error number left by an
    // earlier call does not count.
    auto side = std::make_unique<KoDbDatabase>(false, true);
    ASSERT_EQ(side->readDwgFile(path.c_str()), Kova::eOk);
    errno = EACCES;
    EXPECT_FALSE(Oxau::isDwgReadOnly(side.get(), &reason));
    EXPECT_EQ(reason, Oxau::kNotReadOnly);
}

TEST_F(FilesTest, DrawingAttachedToAnOpenDrawingIsReadOnly)
{
    const fs::path dir = tempDir("xref");
    const std::wstring refPath = (dir / "ref.dwg").wstring();
    {
        // This database only serves to write the file and is gone at the end of the block.
        KoDbDatabase ref;
        ASSERT_EQ(ref.saveAs(refPath.c_str()), Kova::eOk);
    }
    auto side = std::make_unique<KoDbDatabase>(false, true);
    ASSERT_EQ(side->readDwgFile(refPath.c_str()), Kova::eOk);
    Oxau::ReadOnlyReason reason = Oxau::kAccessDenied;
    // Establishes that the file is writable before any reference exists, so the later answer can
    // only come from the new block.
    EXPECT_FALSE(Oxau::isDwgReadOnly(side.get(), &reason));
    EXPECT_EQ(reason, Oxau::kNotReadOnly);

    // The open drawing names the file in a reference block, in the other separator.
    std::wstring named = refPath;
    for (wchar_t& c : named)
        if (c == L'/')
            c = L'\\';
    auto* block = new KoDbBlockTableRecord();
    block->setName(L"REF");
    // The path stored in the block is what ties the open drawing to the file. It uses backslashes,
    // so the check must treat both separators alike.
    block->setPathName(named.c_str());
    KoDbBlockTable* table = nullptr;
    ASSERT_EQ(db()->getBlockTable(table, KoDb::kForWrite), Kova::eOk);
    ASSERT_EQ(table->add(block), Kova::eOk);
    // Block and table are closed before the check, so that neither is still open for writing when
    // the drawing's references are examined.
    block->close();
    table->close();
    // Remembered because the check must leave the working database as it found it.
    KoDbDatabase* working = kodbHostApplicationServices()->workingDatabase();
    EXPECT_TRUE(Oxau::isDwgReadOnly(side.get(), &reason));
    EXPECT_EQ(reason, Oxau::kXrefdIntoOpenDrawing);
    EXPECT_EQ(kodbHostApplicationServices()->workingDatabase(), working);
    EXPECT_TRUE(Oxau::isXrefdInto(refPath.c_str(), side.get(), db()));
    // Without a drawing to look in, the answer is no even though the file is referenced elsewhere.
    EXPECT_FALSE(Oxau::isXrefdInto(refPath.c_str(), side.get(), nullptr));
}

TEST_F(FilesTest, DrawingFileNamesAndScratchTest)
{
    OxaRmCString name(L"kept");
    // A null database gives an error and leaves the output string as it was.
    EXPECT_EQ(Oxau::getDwgFileName(nullptr, name), Kova::eExplodeBeforeTransform);
    EXPECT_EQ(name, L"kept");
    EXPECT_FALSE(Oxau::isScratch(db())); // never saved: no file name

    const fs::path dir = tempDir("scratch");
    KoApDocument* first = doc();
    const std::wstring dwg = (dir / "a.dwg").wstring();
    ASSERT_EQ(kodocManager()->saveDocument(first, dwg.c_str()), Kova::eOk);
    ASSERT_EQ(Oxau::getDwgFileName(first->database(), name), Kova::eOk);
    EXPECT_EQ(name, dwg.c_str());
    // In these checks the answer is yes for a drawing saved as .dwg and no for one without a file
    // name or saved as .DXF.
    EXPECT_TRUE(Oxau::isScratch(first->database()));

    KoApDocument* second = openSecondDocument();
    const std::wstring dxf = (dir / "b.DXF").wstring();
    ASSERT_EQ(kodocManager()->saveDocument(second, dxf.c_str()), Kova::eOk);
    EXPECT_FALSE(Oxau::isScratch(second->database()));
    // The given drawing decides, not the current document.
    EXPECT_TRUE(Oxau::isScratch(first->database()));
    EXPECT_FALSE(Oxau::isScratch(nullptr)); // the working database: the current one
}

TEST_F(FilesTest, FileStatusAndTimes)
{
    const fs::path dir = tempDir("status");
    const std::wstring path = makeFile(dir / "f.txt", "hello");
    CFileStatus status;
    EXPECT_TRUE(GetFileStatus(path.c_str(), status));
    // The file holds the five characters of "hello". The same status object is used again for a
    // missing file, which must reset this size to 0.
    EXPECT_EQ(status.m_size, 5u);
    EXPECT_FALSE(GetFileStatus((dir / "none").wstring().c_str(), status));
    EXPECT_EQ(status.m_size, 0u); // cleared
    // Zero stands for no time, both for a null path and for a file that does not exist.
    EXPECT_EQ(Oxau::getLastWriteTime(nullptr), 0u);
    EXPECT_EQ(Oxau::getLastWriteTime((dir / "none").wstring().c_str()), 0u);
    // Windows file time: 100-nanosecond steps since 1601.
    const std::uint64_t t = Oxau::getLastWriteTime(path.c_str());
    const auto unixSeconds = static_cast<std::uint64_t>(std::time(nullptr));
    // Dividing by 10000000 turns the steps into seconds, and 11644473600 is the number of seconds
    // from 1601 to 1970. A value of 116444736000000000 would thus give Unix time 0. Two minutes of
    // tolerance allow for slow runs and coarse file times.
    EXPECT_NEAR(static_cast<double>(t / 10000000u - 11644473600u), static_cast<double>(unixSeconds), 120.0);
}

TEST_F(FilesTest, StandardFileOnTheSearchPath)
{
    const fs::path dir = tempDir("std");
    kohost::addSupportFolder(dir.wstring());
    const std::wstring found = makeFile(dir / "Std.lyr");
    OxaRmCString path;
    EXPECT_EQ(Oxau::findStandardKovaFile(L"Std.lyr", path), Kova::eOk);
    EXPECT_EQ(path, found.c_str());
    // A file that cannot be found gives an error and also one message naming it, which the next
    // line counts.
    EXPECT_EQ(Oxau::findStandardKovaFile(L"Gone.lyr", path), Kova::eInvalidInput);
    EXPECT_EQ(occurrences(moduleText(11734, L"Gone.lyr")), 1u);
}

TEST_F(FilesTest, FileDialogReplies)
{
    OxaRmCString chosen;
    // The queued reply stands in for the user at the dialog, so it must be there before the call.
    answer({L"/plans/new.dwg"});
    EXPECT_EQ(Oxau::getFileNameForWrite(L"Save", L"", L"dwg", chosen), Kova::eOk);
    EXPECT_EQ(chosen, L"/plans/new.dwg");
    answer({L"^C"});
    chosen = L"kept";
    // A cancelled dialog is reported as an error, and the string keeps its previous value.
    EXPECT_EQ(Oxau::getFileNameForRead(L"Open", L"", L"dwg", chosen), Kova::eInvalidInput);
    EXPECT_EQ(chosen, L"kept");
}

TEST_F(FilesTest, BitmapCopies)
{
    // The space behind the header must cover the largest accepted case, which needs 1024 bytes of
    // palette and 12 of pixels. With 1100 bytes, both the copy and the later comparison stay
    // inside the object.
    struct Dib {
        BITMAPINFOHEADER h{};
        unsigned char rest[1100] = {};
    };
    auto make = [](LONG w, LONG hgt, WORD bits, DWORD used) {
        auto d = std::make_unique<Dib>();
        d->h.biSize = 40;
        d->h.biWidth = w;
        d->h.biHeight = hgt;
        d->h.biPlanes = 1;
        d->h.biBitCount = bits;
        d->h.biClrUsed = used;
        // Fills the data with a running count, so a copy taken from a wrong offset would not
        // compare equal.
        for (size_t i = 0; i < sizeof d->rest; ++i)
            d->rest[i] = static_cast<unsigned char>(i);
        return d;
    };
    struct Case {
        LONG w, h;
        WORD bits;
        DWORD used;
        size_t size; // 0: refused
    };
    // A row of 4 pixels at 24 bits takes 12 bytes, so two rows take 24, and a negative height
    // counts by its size. A row of 3 pixels at 8 bits is padded from 3 to 4 bytes, giving 12 for
    // three rows. The last case would need nearly 2 to the power of 64 bytes and must be refused
    // before anything is copied.
    const Case cases[] = {
        {4, 2, 24, 0, 40 + 24},           // rows padded to 4 bytes
        {4, -2, 24, 0, 40 + 24},          // top-down
        {3, 3, 8, 0, 40 + 256 * 4 + 12},  // full palette
        {3, 3, 8, 2, 40 + 2 * 4 + 12},    // used colours only
        {0x7fffffff, 0x7fffffff, 32, 0, 0},
    };
    for (const Case& c : cases) {
        auto d = make(c.w, c.h, c.bits, c.used);
        HGLOBAL block = ReadDibFromMemory(&d->h);
        if (c.size == 0) {
            EXPECT_EQ(block, nullptr);
            continue;
        }
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(GlobalSize(block), c.size);
        // The handle has to be locked to get at its memory. The caller owns the block, so it is
        // unlocked and then freed here.
        const auto* copy = static_cast<const unsigned char*>(GlobalLock(block));
        EXPECT_EQ(std::memcmp(copy, &d->h, c.size), 0);
        GlobalUnlock(block);
        GlobalFree(block);
    }
    // The older 12-byte header: three bytes per palette entry and no stored image size.
    struct Core {
        BITMAPCOREHEADER h{12, 3, 2, 1, 4};
        unsigned char rest[64] = {};
    } core;
    HGLOBAL block = ReadDibFromMemory(&core.h);
    ASSERT_NE(block, nullptr);
    // Four bits per pixel mean 16 palette entries of three bytes, or 48. A row of 3 pixels needs
    // 12 bits and is padded to 4 bytes, so two rows take 8, and with the header the block has 68
    // bytes.
    EXPECT_EQ(GlobalSize(block), 12u + 16 * 3 + 2 * 4);
    GlobalFree(block);
    EXPECT_EQ(ReadDibFromMemory(nullptr), nullptr);
}

} // namespace
