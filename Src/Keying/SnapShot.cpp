/*
 * Keeps copies of layer states under a sheet name, stores them in the drawing as binary records
 * and puts them back on a layer table or its mirror. A SnapShot turns itself into bytes through
 * Serialize; saveInDwg files those under an internal name made from a GUID, and the sheet name
 * exists only inside the bytes. OxaLayerDwgSnapshots therefore walks the records to match a sheet
 * name to its internal name. The exported functions at the end work on the working drawing and,
 * except for the listing, accept only a name already stored.
 */
#include "Keying/SnapShot.h"

#include "App/OxaCoreApp.h"
#include "Keying/CLayerInfo.h"
#include "Keying/KoOxaUkLayerComponentField.h"
#include "Keying/OxaLayerDictionary.h"
#include "Keying/OxaLayerShadowLayerTable.h"
#include "KoOxaBinRecord.h"
#include "KoResbuf.h"
#include "OxaBaseUtils.h"
#include "Utils/OxauDialogs.h"
#include "Utils/OxauDocuments.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbEntityChain.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"
#include "ed/KoEdViewports.h"
#include "ed/jig/KoEdView.h"
#include "ed/KoutPrintf.h"
#include "win/CException.h"
#include "win/CFile.h"
#include "win/KoWinGuid.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <set>

namespace {

constexpr unsigned int kMissingLayersString = 11550;
constexpr unsigned int kReplaceString = 11549;
constexpr unsigned int kYesNoFlags = 0x24;
constexpr int kAnswerNo = 7;
constexpr int kMissingShown = 4;
constexpr const wchar_t* kSection = OxaLayerDictKey::LAYER_SHEET;
// The least a stored layer record takes: its name's length and the six states.
constexpr std::uint32_t kMinRecordBytes = 28;

KoDbDatabase* workingDrawing()
{
    KoDbHostApplicationServices* services = kodbHostApplicationServices();
    return services ? services->workingDatabase() : nullptr;
}

bool validState(LAYERSTATE s)
{
    // Relies on LAYERSTATE_FALSE being the lowest state and LAYERSTATE_UNSET the highest; a
    // damaged archive can yield integers outside that range.
    return s >= LAYERSTATE_FALSE && s <= LAYERSTATE_UNSET;
}

bool validStates(const NodeState& s)
{
    return validState(s.on()) && validState(s.locked()) && validState(s.vpdflt()) && validState(s.thisVP()) &&
           validState(s.frozen()) && validState(s.plot());
}

// The sheet name at the start of a stored record; empty when it cannot be read.
OxaRmCString sheetNameOf(const std::uint8_t* bytes, std::uint32_t length)
{
    if (!bytes || !length)
        return OxaRmCString();
    CMemFile memory(const_cast<BYTE*>(bytes), length);
    try {
        // The sheet name is the first item Serialize stores, so it can be read without loading the
        // layers; moving it would break every lookup by sheet name.
        CArchive ar(&memory, CArchive::load);
        std::wstring name;
        ar >> name;
        return OxaRmCString(name);
    } catch (CException* e) {
        e->Delete();
    }
    return OxaRmCString();
}

// Closes the record it is given, so callers can pass the result of getBinary straight in; a null
// record gives an empty name.
OxaRmCString sheetNameOf(KoOxaBinRecord* record)
{
    if (!record)
        return OxaRmCString();
    std::uint8_t* bytes = nullptr;
    std::uint32_t length = 0;
    record->getData(bytes, length);
    OxaLayerDictionary::closeRecord(record);
    const OxaRmCString name = sheetNameOf(bytes, length);
    delete[] bytes;
    return name;
}

short shortAt(const resbuf* rb)
{
    return rb ? rb->resval.rint : 0;
}

} // namespace

// ---- names ----

void stripOut(OxaRmCString& text, wchar_t c)
{
    std::wstring& s = text.str();
    s.erase(std::remove(s.begin(), s.end(), c), s.end());
}

// Knows upper-case hex digits only; other characters count as 0, which is why compressGuid raises
// the case first.
unsigned int TCHARtoUINT(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return static_cast<unsigned int>(c - L'0');
    if (c >= L'A' && c <= L'F')
        return static_cast<unsigned int>(c - L'A' + 10);
    return 0;
}

wchar_t UINTtoTCHAR(unsigned int value)
{
    if (value <= 9)
        return static_cast<wchar_t>(L'0' + value);
    // Base 32 digits continue after 9 with A for 10, up to V for 31.
    if (value <= 31)
        return static_cast<wchar_t>(L'A' + value - 10);
    return L'0';
}

// Packs the 32 hex digits of a GUID, 128 bits, into 26 characters. Braces and dashes are dropped
// first, and missing digits count as 0.
void SnapShot::compressGuid(OxaRmCString& guid)
{
    OxaRmCString hex = guid;
    stripOut(hex, L'-');
    stripOut(hex, L'{');
    stripOut(hex, L'}');
    hex.MakeUpper();
    unsigned int d[32] = {};
    for (int i = 0; i < 32 && i < hex.GetLength(); ++i)
        d[i] = TCHARtoUINT(hex.GetString()[i]);
    std::wstring out;
    // Five hex digits are 20 bits, which make four base 32 digits. For 12345 the values are 2, 8,
    // 26 and 5, giving "28Q5".
    for (int k = 0; k < 6; ++k) {
        const unsigned int* p = d + 5 * k;
        out += UINTtoTCHAR(p[0] * 2 + (p[1] >> 3));
        out += UINTtoTCHAR((p[1] & 7) * 4 + (p[2] >> 2));
        out += UINTtoTCHAR((p[2] & 3) * 8 + (p[3] >> 1));
        out += UINTtoTCHAR((p[3] & 1) * 16 + p[4]);
    }
    // The six groups use digits 0 to 29; the last two digits, 8 bits, become one character of 5
    // bits and one of 3. F and F give V and 7.
    out += UINTtoTCHAR(d[30] * 2 + (d[31] >> 3));
    out += static_cast<wchar_t>(L'0' + (d[31] & 7));
    guid = out;
}

// ---- the snapshot ----

SnapShot::SnapShot(KoDbDatabase* db) : m_db(db) {}

SnapShot::~SnapShot() = default;

// Null past either end is also how XItr::next tells its caller that the layers are used up.
CLayerStateInfo* SnapShot::layer(int i) const
{
    return i >= 0 && i < numLayers() ? m_layers[i].get() : nullptr;
}

void SnapShot::addLayer(const CLayerStateInfo& record)
{
    m_layers.push_back(std::make_unique<CLayerStateInfo>(record));
}

void SnapShot::removeLayer(const wchar_t* name)
{
    // Only the first match goes, compared without case; the walk ends there because erasing
    // invalidates the iterator.
    for (auto it = m_layers.begin(); it != m_layers.end(); ++it)
        if ((*it)->name().CompareNoCase(name ? name : L"") == 0) {
            m_layers.erase(it);
            return;
        }
}

CLayerStateInfo* SnapShot::XItr::next()
{
    return m_snapshot ? m_snapshot->layer(m_index++) : nullptr;
}

void SnapShot::reportMissing(const std::vector<std::wstring>& missing) const
{
    if (missing.empty())
        return;
    OxaRmCString text = oxalayer::moduleString(kMissingLayersString);
    for (std::size_t i = 0; i < missing.size(); ++i) {
        // With six missing names the first four are shown and then the dots; with exactly four no
        // dots appear.
        if (static_cast<int>(i) == kMissingShown) {
            text += L"\n\t...";
            break;
        }
        text += L"\n\t";
        text += missing[i].c_str();
    }
    Oxa::alertBox(text);
}

namespace {

// Whether a layer of an external reference is in the drawing; the names of those that are
// not are collected, sorted and once each.
bool referenceLayerThere(const CLayerStateInfo& record, std::set<std::wstring>& missing)
{
    if (!record.isXRef())
        return true;
    // The search result is a list to be released here, at once, since only its existence matters.
    if (resbuf* found = kodbTblSearch(L"LAYER", record.name(), 0)) {
        koutRelRb(found);
        return true;
    }
    missing.insert(record.name().GetString());
    return false;
}

} // namespace

// Writes the states into the layer table of the working drawing, whichever drawing m_db names.
// Layers of external references that are not found are left out and named in one message, shown
// after the table is closed.
void SnapShot::restoreState()
{
    KoDbDatabase* db = workingDrawing();
    KoDbLayerTable* table = nullptr;
    std::set<std::wstring> missing;
    if (db && db->getLayerTable(table, KoDb::kForRead) == Kova::eOk) {
        for (const auto& record : m_layers)
            if (referenceLayerThere(*record, missing))
                record->applyToKovaTable(table);
        table->close();
    }
    reportMissing({missing.begin(), missing.end()});
}

// Puts the states into the mirror only; the drawing's layers follow when the table is applied.
void SnapShot::restoreLayers(OxaLayerShadowLayerTable* table, bool regenerate)
{
    if (!table)
        return;
    std::set<std::wstring> missing;
    for (const auto& record : m_layers) {
        if (!referenceLayerThere(*record, missing))
            continue;
        if (CLayerInfo* held = table->Find(record->name())) {
            held->setProperties(record.get());
            continue;
        }
        auto* made = new CLayerInfo(*record);
        made->setTable(table);
        made->setProperties(record.get());
        table->addLayerInfo(made);
    }
    reportMissing({missing.begin(), missing.end()});
    if (regenerate) {
        Oxau::sendCommand(L"_.REGENALL");
        koedUpdateDisplay();
    }
}

// Builds one flat list with a sublist from 5016 to 5017 for each layer: name, flags, colour index,
// description flag, description, linetype, linetype file. loadFromResbuf reads the items by
// position, so both must change together. An empty snapshot gives null.
resbuf* SnapShot::saveToResbuf() const
{
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    auto append = [&](resbuf* rb) {
        (tail ? tail->rbnext : head) = rb;
        tail = koutLastRb(rb);
    };
    for (const auto& r : m_layers) {
        const NodeState& s = r->state();
        // Anything but false sets a bit, an unset state included. A layer whose on and frozen
        // states are true and whose locked and vpdflt states are false gives 1 + 4 = 5.
        const short flags = static_cast<short>((s.on() != LAYERSTATE_FALSE ? 1 : 0) |
                                               (s.locked() != LAYERSTATE_FALSE ? 2 : 0) |
                                               (s.frozen() != LAYERSTATE_FALSE ? 4 : 0) |
                                               (s.vpdflt() != LAYERSTATE_FALSE ? 8 : 0));
        OxaRmCString linetype;
        r->lineTypeName(linetype);
        append(koutBuildList(5016, 5005, r->name().GetString(), 5003, static_cast<int>(flags), 5003,
                             static_cast<int>(r->color().colorIndex()), 5003, r->isUserDescription() ? 1 : 0, 5005,
                             r->userDescription().GetString(), 5005, linetype.GetString(), 5005,
                             r->lineTypeFile().GetString(), 5017, 0));
    }
    return head;
}

// Updates layers whose name is already held and adds the others; it does not empty the snapshot
// first. A malformed list ends the reading, and sublists read before that point stay in place.
void SnapShot::loadFromResbuf(const resbuf* list)
{
    const resbuf* rb = list;
    while (rb) {
        if (rb->restype != 5016) {
            // A single 5017 at the very end is accepted in silence; anything else outside a
            // sublist is reported.
            if (!(rb->restype == 5017 && !rb->rbnext))
                koutPrintf(L"bad arguments\n");
            return;
        }
        rb = rb->rbnext;
        if (!rb)
            return;
        if (rb->restype == 5017) {
            rb = rb->rbnext;
            continue;
        }
        const wchar_t* name = rb->restype == 5005 && rb->resval.rstring ? rb->resval.rstring : L"";
        CLayerStateInfo* record = nullptr;
        for (const auto& r : m_layers)
            if (r->name().CompareNoCase(name) == 0) {
                record = r.get();
                break;
            }
        if (!record) {
            m_layers.push_back(std::make_unique<CLayerStateInfo>(workingDrawing()));
            record = m_layers.back().get();
        }
        record->setName(name);
        rb = rb->rbnext;
        // The items after the name, each only while the sublist goes on.
        for (int item = 0; rb && rb->restype != 5017 && item < 6; ++item, rb = rb->rbnext) {
            switch (item) {
            case 0: {
                // The value 5 sets on and frozen to true, locked and vpdflt to false. A state that
                // was unset when saved comes back as true.
                const short flags = shortAt(rb);
                record->setColumnState(LAYERCOL_ON, (flags & 1) ? LAYERSTATE_TRUE : LAYERSTATE_FALSE);
                record->setColumnState(LAYERCOL_LOCKED, (flags & 2) ? LAYERSTATE_TRUE : LAYERSTATE_FALSE);
                record->setColumnState(LAYERCOL_FROZEN, (flags & 4) ? LAYERSTATE_TRUE : LAYERSTATE_FALSE);
                record->setColumnState(LAYERCOL_VPDFLT, (flags & 8) ? LAYERSTATE_TRUE : LAYERSTATE_FALSE);
                break;
            }
            case 1: {
                KoCmColor color;
                color.setColorIndex(shortAt(rb));
                record->setColor(color);
                break;
            }
            case 2: break; // the description's emptiness decides whose it is
            case 3: record->setUserDescription(rb->restype == 5005 ? rb->resval.rstring : L""); break;
            case 4: record->setLineTypeName(rb->restype == 5005 ? rb->resval.rstring : L""); break;
            case 5: record->setLineTypeFile(rb->restype == 5005 ? rb->resval.rstring : L""); break;
            default: break;
            }
        }
        if (rb && rb->restype == 5017)
            rb = rb->rbnext;
    }
}

// ---- stored form ----

void SnapShot::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_name.str();
        ar << static_cast<int>(m_layers.size());
        for (const auto& r : m_layers)
            r->Serialize(ar);
        return;
    }
    std::wstring name;
    int count = 0;
    ar >> name >> count;
    // A count the remaining data cannot hold is damage.
    const CFile* file = ar.GetFile();
    const ULONGLONG remaining = file ? file->GetLength() - file->GetPosition() : 0;
    // The 64-bit cast keeps the product from overflowing. With 100 bytes left a count of 3 needs
    // 84 and passes, while 4 needs 112 and throws before any record is created.
    if (count < 0 || static_cast<ULONGLONG>(count) * kMinRecordBytes > remaining)
        throw new CArchiveException(CArchiveException::badIndex, nullptr);
    std::vector<std::unique_ptr<CLayerStateInfo>> layers;
    const UINT schema = ar.GetObjectSchema();
    ar.SetObjectSchema(CLayerStateInfo::kForm);
    for (int i = 0; i < count; ++i) {
        auto record = std::make_unique<CLayerStateInfo>(m_db);
        record->Serialize(ar);
        if (!validStates(record->state()))
            throw new CArchiveException(CArchiveException::badIndex, nullptr);
        layers.push_back(std::move(record));
    }
    ar.SetObjectSchema(schema);
    // Assigned only once all layers have been read, so an exception above leaves the name and
    // layers unchanged.
    m_name = name;
    m_layers = std::move(layers);
}

std::vector<std::uint8_t> SnapShot::toBytes()
{
    CMemFile memory(4096);
    {
        CArchive ar(&memory, CArchive::store);
        Serialize(ar);
        // Closing the archive flushes its buffer into the memory file; the length read below could
        // otherwise be short.
        ar.Close();
    }
    const auto length = static_cast<std::size_t>(memory.GetLength());
    // Detach hands over the buffer, which CMemFile allocates with the C heap functions, so it is
    // released with free and not with delete.
    BYTE* bytes = memory.Detach();
    std::vector<std::uint8_t> out(bytes, bytes + length);
    std::free(bytes);
    return out;
}

bool SnapShot::fromBytes(const std::uint8_t* bytes, std::uint32_t length)
{
    if (!bytes || !length)
        return false;
    CMemFile memory(const_cast<BYTE*>(bytes), length);
    // Read into a copy first: a damaged record leaves this snapshot as it was.
    SnapShot read(m_db);
    try {
        CArchive ar(&memory, CArchive::load);
        read.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    // Bytes left over after the last layer mean the data is not exactly one snapshot, so it is
    // refused.
    if (memory.GetPosition() != memory.GetLength())
        return false;
    m_name = read.m_name;
    m_layers = std::move(read.m_layers);
    return true;
}

// A stored snapshot with the same sheet name, compared without case, is replaced under its
// existing internal name. Only a new sheet name gets a new GUID.
void SnapShot::saveInDwg(bool ask)
{
    const std::vector<std::uint8_t> bytes = toBytes();
    OxaRmCString internalName;
    OxaLayerDwgSnapshots stored(m_db, nullptr);
    stored.restart();
    while (const wchar_t* sheet = stored.next()) {
        if (m_name.CompareNoCase(sheet) != 0)
            continue;
        internalName = stored.internalName();
        if (ask) {
            OxaRmCString question;
            question.FormatMessage(GetOxaCoreAppName(), kReplaceString, sheet);
            if (Oxau::taskDialog(question, kYesNoFlags) == kAnswerNo)
                return;
        }
        break;
    }
    if (internalName.IsEmpty()) {
        GUID guid{};
        CoCreateGuid(&guid);
        LPOLESTR text = nullptr;
        StringFromCLSID(guid, &text);
        // StringFromCLSID writes the braces and dashes that compressGuid takes out, and its text
        // has to be freed with CoTaskMemFree.
        internalName = text ? text : L"";
        CoTaskMemFree(text);
        compressGuid(internalName);
    }
    OxaLayerDictionary(m_db, 0).set(kSection, internalName, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

// Returns true also when nothing is stored or the data is empty, and the snapshot then stays as it
// was. False means damaged data, whose entry is removed from the dictionary.
bool SnapShot::loadFromDwgByInternalName(const wchar_t* internalName, OxaLayerDictionary* dictionary)
{
    std::unique_ptr<OxaLayerDictionary> own;
    if (!dictionary) {
        own = std::make_unique<OxaLayerDictionary>(m_db, 0);
        dictionary = own.get();
    }
    KoOxaBinRecord* record = dictionary->getBinary(kSection, internalName);
    if (!record)
        return true;
    std::uint8_t* bytes = nullptr;
    std::uint32_t length = 0;
    record->getData(bytes, length);
    OxaLayerDictionary::closeRecord(record);
    const bool ok = !bytes || !length || fromBytes(bytes, length);
    delete[] bytes;
    if (!ok)
        dictionary->remove(kSection, internalName);
    return ok;
}

// The first sheet name equal without case wins; false means that none matched or that its data was
// damaged.
bool SnapShot::loadFromDwgBySheetName(const wchar_t* sheetName, OxaLayerDictionary* dictionary)
{
    OxaLayerDwgSnapshots stored(m_db, dictionary);
    stored.restart();
    while (const wchar_t* sheet = stored.next())
        if (OxaRmCString(sheet).CompareNoCase(sheetName ? sheetName : L"") == 0) {
            const OxaRmCString internalName = stored.internalName();
            return loadFromDwgByInternalName(internalName, dictionary);
        }
    return false;
}

// ---- the stored snapshots ----

OxaLayerDwgSnapshots::OxaLayerDwgSnapshots(KoDbDatabase* db, OxaLayerDictionary* dictionary)
    : m_db(db), m_dictionary(dictionary)
{
}

OxaLayerDwgSnapshots::~OxaLayerDwgSnapshots()
{
    delete m_iterator;
}

OxaLayerDictionary* OxaLayerDwgSnapshots::accessor()
{
    if (m_dictionary)
        return m_dictionary;
    if (!m_own)
        m_own = std::make_unique<OxaLayerDictionary>(m_db, 0);
    return m_own.get();
}

// Has to run before the first next, since it creates the iterator over the stored section. If that
// section cannot be opened, next yields only pending entries.
void OxaLayerDwgSnapshots::restart()
{
    m_pendingStarted = false;
    m_pending.clear();
    m_pendingAt = 0;
    delete m_iterator;
    m_iterator = nullptr;
    if (KoDbDictionary* section = accessor()->open(kSection, KoDb::kForRead)) {
        m_iterator = section->newIterator();
        section->close();
    }
}

// Goes through the buffered entries first and the stored ones after. The result points into
// m_sheetName, so the following call changes what it points to. An empty name stands for a record
// that could not be read, and null ends the walk.
const wchar_t* OxaLayerDwgSnapshots::next()
{
    m_internalName.Empty();
    OxaLayerDictionary* d = accessor();
    if (d->isBuffered()) {
        if (!m_pendingStarted) {
            m_pendingStarted = true;
            m_pending = d->pendingKeys(kSection);
            m_pendingAt = 0;
        }
        if (m_pendingAt < m_pending.size()) {
            m_internalName = m_pending[m_pendingAt++];
            m_sheetName = sheetNameOf(d->getBinary(kSection, m_internalName));
            return m_sheetName;
        }
    }
    while (m_iterator && !m_iterator->done()) {
        const std::wstring key = m_iterator->name();
        m_iterator->next();
        // A pending key was returned in the first part already; its stored entry would show it
        // twice.
        if (d->isBuffered() && d->isPending(kSection, key.c_str()))
            continue;
        m_internalName = key;
        m_sheetName = sheetNameOf(d->getBinary(kSection, key.c_str()));
        return m_sheetName;
    }
    delete m_iterator;
    m_iterator = nullptr;
    return nullptr;
}

// ---- the exported functions ----

namespace {

// The internal name of the stored snapshot whose sheet name is exactly the one given.
bool exactlyStored(KoDbDatabase* db, OxaLayerDictionary& dictionary, const wchar_t* sheetName, OxaRmCString* internal)
{
    OxaLayerDwgSnapshots stored(db, &dictionary);
    stored.restart();
    while (const wchar_t* sheet = stored.next())
        if (std::wcscmp(sheet, sheetName) == 0) {
            if (internal)
                *internal = stored.internalName();
            return true;
        }
    return false;
}

} // namespace

Kova::ErrorStatus getLayerSnapshotNames(KoArray<KoString>& names)
{
    names.removeAll();
    KoDbDatabase* db = workingDrawing();
    OxaLayerDictionary dictionary(db, 0);
    OxaLayerDwgSnapshots stored(db, &dictionary);
    stored.restart();
    while (const wchar_t* sheet = stored.next())
        names.append(KoString(sheet));
    return Kova::eOk;
}

namespace {

// Runs act on the working drawing's stored snapshot whose sheet name is exactly the one
// given (with its internal name); 33 for an empty name or none stored under it.
template <class Act>
Kova::ErrorStatus withStoredSnapshot(const wchar_t* sheetName, Act act)
{
    if (!sheetName || !*sheetName)
        return Kova::eInvalidKey;
    KoDbDatabase* db = workingDrawing();
    OxaLayerDictionary dictionary(db, 0);
    OxaRmCString internal;
    if (!exactlyStored(db, dictionary, sheetName, &internal))
        return Kova::eInvalidKey;
    return act(db, dictionary, internal);
}

} // namespace

Kova::ErrorStatus restoreLayerSnapshot(const wchar_t* sheetName)
{
    return withStoredSnapshot(sheetName, [&](KoDbDatabase* db, OxaLayerDictionary& dictionary, const OxaRmCString&) {
        SnapShot snapshot(db);
        if (!snapshot.loadFromDwgBySheetName(sheetName, &dictionary))
            return Kova::eInvalidKey;
        snapshot.restoreState();
        return Kova::eOk;
    });
}

// Renews a snapshot that exists already; withStoredSnapshot turns away a sheet name not stored
// yet.
Kova::ErrorStatus saveLayerSnapshot(const wchar_t* sheetName)
{
    return withStoredSnapshot(sheetName, [&](KoDbDatabase* db, OxaLayerDictionary&, const OxaRmCString&) {
        // The snapshot takes the drawing's layers as they are now.
        SnapShot snapshot(db);
        snapshot.setName(sheetName);
        KoDbLayerTable* table = nullptr;
        if (db && db->getLayerTable(table, KoDb::kForRead) == Kova::eOk) {
            for (KoDbObjectId id : table->recordIds()) {
                KoDbLayerTableRecord* layer = nullptr;
                if (id.isErased() || kodbOpenObject(layer, id, KoDb::kForRead) != Kova::eOk)
                    continue;
                snapshot.addLayer(CLayerStateInfo(db, layer, nullptr));
                layer->close();
            }
            table->close();
        }
        snapshot.saveInDwg(false);
        return Kova::eOk;
    });
}

Kova::ErrorStatus deleteLayerSnapshot(const wchar_t* sheetName)
{
    return withStoredSnapshot(sheetName,
                              [](KoDbDatabase*, OxaLayerDictionary& dictionary, const OxaRmCString& internal) {
                                  // Removal goes by the internal name that withStoredSnapshot
                                  // found, without loading the layers.
                                  dictionary.remove(kSection, internal);
                                  return Kova::eOk;
                              });
}
