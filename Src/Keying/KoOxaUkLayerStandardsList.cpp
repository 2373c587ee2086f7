/*
 * Holds the layer standards of one drawing in order, filling the list from a binary record in the
 * drawing's layer dictionary and from LDF files, and filing it back on request. Lookups by name go
 * through an upper-case index that is rebuilt when needed; code that changes the list must extend
 * the index through appended() or mark it invalid. The list owns its standards, so pointers it
 * hands out end with a removal or a reload. Edits to standards reach the drawing only through
 * saveToDwgFile, while the default standard's name is filed at once.
 */
#include "Keying/KoOxaUkLayerStandardsList.h"

#include "App/OxaCoreServices.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "KoOxaBinRecord.h"
#include "KoResbuf.h"
#include "Keying/OxaLayerDictionary.h"
#include "Keying/OxaLayerKeyAPI.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoutPrintf.h"
#include "win/CException.h"
#include "win/KoWinSystem.h"

#include <cwchar>

namespace {

constexpr unsigned int kNoStandardString = 11816;
constexpr unsigned int kNameTakenString = 11810;
constexpr unsigned int kStandardInUseString = 11852;
constexpr const wchar_t* kStandardsKey = L"Standards";
constexpr const wchar_t* kDefaultStandardKey = L"DefaultStandard";

void printLine(const OxaRmCString& text) { koutPrintf(L"\n%s", text.GetString()); }

} // namespace

KoOxaUkLayerStandardsList::KoOxaUkLayerStandardsList(KoDbDatabase* db) : m_db(db ? db : oxalayer::workingDatabase())
{
    loadFromDwg(m_db);
}

KoOxaUkLayerStandardsList::~KoOxaUkLayerStandardsList() = default;

// An index out of range gives null, so the -1 of a failed find can be passed straight in.
KoOxaUkLayerStandard* KoOxaUkLayerStandardsList::layerStd(int i) const
{
    return i >= 0 && i < size() ? m_standards[static_cast<size_t>(i)].get() : nullptr;
}

KoOxaUkLayerStandard* KoOxaUkLayerStandardsList::layerStd(const wchar_t* name) const { return layerStd(find(name)); }

std::wstring KoOxaUkLayerStandardsList::key(const wchar_t* name)
{
    OxaRmCString k(name ? name : L"");
    k.MakeUpper();
    return k.str();
}

// The flag covers changes to the list, the generation covers renames. The generation counts the
// renames of every standard, so one outside this list also forces a rebuild.
bool KoOxaUkLayerStandardsList::indexCurrent() const
{
    return m_indexValid && m_indexGeneration == KoOxaUkLayerStandard::nameGeneration();
}

// Call it after the push_back, with the state taken before the new standard was named or added. A
// current index then gains one entry, such as position 3 for the fourth standard, and needs no
// rebuild.
void KoOxaUkLayerStandardsList::appended(bool wasCurrent)
{
    if (!wasCurrent) {
        m_indexValid = false;
        return;
    }
    m_index.emplace(key(m_standards.back()->name()), size() - 1);
    m_indexGeneration = KoOxaUkLayerStandard::nameGeneration();
}

int KoOxaUkLayerStandardsList::find(const wchar_t* name) const
{
    if (!indexCurrent()) {
        m_index.clear();
        // emplace keeps an entry that is already there, so among equal names the first position
        // wins.
        for (int i = 0; i < size(); ++i)
            m_index.emplace(key(m_standards[static_cast<size_t>(i)]->name()), i);
        m_indexGeneration = KoOxaUkLayerStandard::nameGeneration();
        m_indexValid = true;
    }
    auto it = m_index.find(key(name));
    return it == m_index.end() ? -1 : it->second;
}

OxaRmCString KoOxaUkLayerStandardsList::layerStdNameForIndex(int i) const
{
    const KoOxaUkLayerStandard* s = layerStd(i);
    return s ? s->name() : oxalayer::moduleString(kNoStandardString);
}

int KoOxaUkLayerStandardsList::asArray(OxaRmCStringArray& names) const
{
    names.RemoveAll();
    for (int i = 0; i < size(); ++i)
        names.Add(layerStdNameForIndex(i));
    return 0;
}

KoOxaUkLayerStandard* KoOxaUkLayerStandardsList::newLayerStd(const wchar_t* name)
{
    // Taken before setName, because the rename it counts would make the index look stale.
    const bool current = indexCurrent();
    auto standard = std::make_unique<KoOxaUkLayerStandard>(m_db);
    standard->setName(name);
    m_standards.push_back(std::move(standard));
    appended(current);
    return m_standards.back().get();
}

void KoOxaUkLayerStandardsList::addLayerStd(const KoOxaUkLayerStandard& standard)
{
    // Copied first: the standard given may be the one of that name in this list.
    auto copy = std::make_unique<KoOxaUkLayerStandard>(m_db);
    *copy = standard;
    // A standard of the same name is replaced, without the in-use check, and the new one goes to
    // the end. From here on only the copy may be used, as the removal can destroy the standard
    // passed in.
    const int old = find(standard.name());
    if (old >= 0)
        removeStd(old, true);
    const bool current = indexCurrent();
    m_standards.push_back(std::move(copy));
    appended(current);
}

KoOxaUkLayerStandard* KoOxaUkLayerStandardsList::copyLayerStandard(const KoOxaUkLayerStandard* standard)
{
    if (!standard)
        return nullptr;
    // Nothing here keeps the copy: the caller owns it and must delete it.
    auto* copy = new KoOxaUkLayerStandard(nullptr);
    *copy = *standard;
    return copy;
}

void KoOxaUkLayerStandardsList::removeStd(int i, bool force)
{
    KoOxaUkLayerStandard* standard = layerStd(i);
    if (!standard)
        return;
    const OxaRmCString name = standard->name();
    // Without force, a standard named by a layer key style stays in the list and a message is
    // printed; names are compared ignoring case.
    if (!force) {
        OxaLayerKeyAPI keys(m_db, false);
        OxaRmCStringArray styles;
        keys.layerKeyStyleList(styles);
        for (int s = 0; s < styles.GetSize(); ++s) {
            OxaRmCString used;
            if (keys.layerKeyStyleDefinition(styles[s], used, nullptr) == Kova::eOk && used.CompareNoCase(name) == 0) {
                printLine(oxalayer::moduleString(kStandardInUseString));
                return;
            }
        }
        // The front object may have refreshed this very list from the layer file meanwhile.
        i = find(name);
        standard = layerStd(i);
        if (!standard)
            return;
    }
    if (m_selectedStandard.CompareNoCase(name) == 0)
        m_selectedStandard.Empty();
    // Cleared before the erase, which destroys the standard and would leave this pointer dangling.
    if (m_standardInEdit == standard)
        m_standardInEdit = nullptr;
    m_standards.erase(m_standards.begin() + i);
    m_indexValid = false;
}

void KoOxaUkLayerStandardsList::removeStd(const wchar_t* name)
{
    const int i = find(name);
    if (i >= 0)
        removeStd(i, false);
}

void KoOxaUkLayerStandardsList::setDefaultStandard(const wchar_t* name)
{
    // Xrecords refuse the extended-data codes: the name is filed as plain text (1).
    resbuf* chain = koutBuildList(1, name ? name : L"", 0);
    OxaLayerDictionary(m_db, 0).set(OxaLayerDictionary::kLayerManager, kDefaultStandardKey, chain);
    koutRelRb(chain);
}

const wchar_t* KoOxaUkLayerStandardsList::defaultStandard(OxaRmCString& name) const
{
    // When nothing is filed, name keeps what the caller put in, which serves as the fallback. The
    // text is copied before the chain is released, and the pointer returned is into name, so it
    // lasts no longer than that string.
    resbuf* chain = OxaLayerDictionary(m_db, 0).getResbuf(OxaLayerDictionary::kLayerManager, kDefaultStandardKey);
    if (chain && (chain->restype == 1 || chain->restype == 1000) && chain->resval.rstring)
        name = chain->resval.rstring;
    if (chain)
        koutRelRb(chain);
    return name.GetString();
}

void KoOxaUkLayerStandardsList::saveToDwgFile(KoDbDatabase* db)
{
    if (!db)
        return;
    OxaLayerDictionary dictionary(db, 0);
    CMemFile memory(8192);
    {
        // The inner scope ends the archive, and with it its buffering, before the memory file's
        // length and bytes are taken.
        CArchive ar(&memory, CArchive::store);
        ar.SetObjectSchema(kSchema);
        Serialize(ar);
        ar.Close();
    }
    const auto length = static_cast<std::uint32_t>(memory.GetLength());
    // Detach passes the buffer to this method, so it is freed here once the dictionary has been
    // given the bytes. The length is read earlier because the file no longer has it afterwards.
    BYTE* bytes = memory.Detach();
    dictionary.set(OxaLayerDictionary::kLayerManager, kStandardsKey, bytes, length);
    std::free(bytes);
    OxaCoreServices* services = OxaCoreServices::service();
    OxaDatabaseDataOxaCore* data = services ? services->getDatabaseData(db) : nullptr;
    if (data)
        data->resetLayerStdList();
}

void KoOxaUkLayerStandardsList::loadFromDwg(KoDbDatabase* db)
{
    if (!db)
        return;
    OxaLayerDictionary dictionary(db, 1);
    KoOxaBinRecord* record = dictionary.getBinary(OxaLayerDictionary::kLayerManager, kStandardsKey);
    if (!record)
        return;
    std::uint8_t* bytes = nullptr;
    std::uint32_t length = 0;
    record->getData(bytes, length);
    if (bytes && length) {
        CMemFile memory(bytes, length);
        try {
            CArchive ar(&memory, CArchive::load);
            ar.SetObjectSchema(kSchema);
            Serialize(ar);
            ar.Close();
        } catch (CException* e) {
            e->Delete();
        }
        // The buffer came from getData and is deleted below, so the memory file must let go of it
        // first.
        memory.Detach();
    }
    delete[] bytes;
    // Records of version 21 and lower hold the older delimiter form and are converted; 22 is left
    // as it is.
    if (record->version() < 22)
        for (auto& s : m_standards)
            s->update14to15();
    OxaLayerDictionary::closeRecord(record);
}

void KoOxaUkLayerStandardsList::resetFromCurrentDwg()
{
    m_standards.clear();
    m_indexValid = false;
    m_standardInEdit = nullptr;
    loadFromDwg(m_db);
}

// The selected name (from schema 2), then the count of standards and each standard's form.
void KoOxaUkLayerStandardsList::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_selectedStandard.str();
        ar.WriteCount(m_standards.size());
        for (auto& s : m_standards)
            s->Serialize(ar);
        return;
    }
    m_selectedStandard.Empty();
    // Read once into a local, since in MFC the call also resets the archive's schema. The value -1
    // means that none is known, and no selected name is then expected.
    const UINT schema = ar.GetObjectSchema();
    if (schema != static_cast<UINT>(-1) && schema >= 2) {
        std::wstring selected;
        ar >> selected;
        m_selectedStandard = selected;
    }
    const size_t n = ar.ReadCount(4);
    for (size_t i = 0; i < n; ++i) {
        auto standard = std::make_unique<KoOxaUkLayerStandard>(m_db);
        standard->Serialize(ar);
        // What follows a damaged standard cannot be found: the list keeps the ones before it.
        if (standard->lastLoadFailed())
            return;
        m_standards.push_back(std::move(standard));
        m_indexValid = false;
    }
}

int KoOxaUkLayerStandardsList::saveAllToLDF() const
{
    for (const auto& s : m_standards)
        s->saveToLDF();
    return size();
}

int KoOxaUkLayerStandardsList::readFromLDFfile(const wchar_t* path)
{
    // With three standards in the list, a new one gives 4, a name already taken gives 3 with a
    // message, and a damaged or unreadable file gives 0.
    const int n = size();
    try {
        CFile file(path ? path : L"", CFile::modeRead);
        CArchive ar(&file, CArchive::load, 4096);
        auto standard = std::make_unique<KoOxaUkLayerStandard>(m_db);
        standard->Serialize(ar);
        ar.Close();
        // A damaged file adds nothing (the standard has said so).
        if (standard->lastLoadFailed())
            return 0;
        const OxaRmCString name = standard->name();
        if (find(name) >= 0) {
            OxaRmCString message;
            message.Format(oxalayer::moduleString(kNameTakenString), name.GetString(), path);
            printLine(message);
            return n;
        }
        const bool current = indexCurrent();
        m_standards.push_back(std::move(standard));
        appended(current);
        return n + 1;
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
}

void KoOxaUkLayerStandardsList::readFolder(const OxaRmCString& folder)
{
    if (folder.IsEmpty())
        return;
    OxaRmCString pattern;
    pattern.Format(L"%s\\*.ldf", folder.GetString());
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(pattern, &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const wchar_t* name = data.cFileName;
        if (std::wcschr(name, L'/') || std::wcschr(name, L'\\'))
            continue;
        OxaRmCString path;
        path.Format(L"%s\\%s", folder.GetString(), name);
        readFromLDFfile(path);
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

int KoOxaUkLayerStandardsList::readAllLDFfiles()
{
    auto readFolders = [this](const OxaRmCString& list) {
        OxaRmCString folder;
        for (int i = 0; list.extract(folder, i, L";"); ++i)
            readFolder(folder);
    };
    // Folders from KOVAPREFIX come before those of PATH. As a name already taken is refused, the
    // first file found for a standard wins.
    resbuf value{};
    if (koedGetVar(L"KOVAPREFIX", &value) == 5100 && value.restype == 5005 && value.resval.rstring) {
        const OxaRmCString folders(value.resval.rstring);
        koutDelBuffer(value.resval.rstring);
        readFolders(folders);
    }
    const DWORD needed = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (needed > 0) {
        // The first call counts the terminator, the second does not: a text of 20 characters gives
        // 21, then 20. If the variable grew in between, the size is capped at the buffer less its
        // terminator.
        std::wstring path(needed, L'\0');
        const DWORD got = GetEnvironmentVariableW(L"PATH", path.data(), needed);
        path.resize(got < needed ? got : needed - 1);
        readFolders(OxaRmCString(path));
    }
    return 0;
}
