// A named set of layer states of one drawing: stored in the drawing's layer-manager dictionary
// under a compressed-GUID name, restored into the drawing or into the layer manager's mirror,
// and exchanged as result-buffer lists.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "KoString.h"
#include "OxaRmCString.h"
#include "ge/KoArray.h"
#include "win/CArchive.h"
#include "win/CObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CLayerStateInfo;
class CWnd;
class KoDbDatabase;
class KoDbDictionary;
class KoDbDictionaryIterator;
class OxaLayerDictionary;
class OxaLayerShadowLayerTable;
struct resbuf;

class OXACORE_EXPORT SnapShot : public CObject {
public:
    explicit SnapShot(KoDbDatabase* db);
    ~SnapShot() override;
    SnapShot(const SnapShot&) = delete;
    SnapShot& operator=(const SnapShot&) = delete;

    KoDbDatabase* database() const { return m_db; }
    const OxaRmCString& name() const { return m_name; }
    void setName(const wchar_t* name) { m_name = name ? name : L""; }
    int numLayers() const { return static_cast<int>(m_layers.size()); }
    // Null outside 0..numLayers()-1.
    CLayerStateInfo* layer(int i) const;
    void addLayer(const CLayerStateInfo& record);
    // The first record of that name (ignoring case).
    void removeLayer(const wchar_t* name);

    // Into the working drawing's layers.
    void restoreState();
    // Into the mirror; nothing reaches the drawing before the table is applied.
    void restoreLayers(OxaLayerShadowLayerTable* table, bool regenerate);
    resbuf* saveToResbuf() const;
    void loadFromResbuf(const resbuf* list);

    // A GUID text becomes its 26-character name.
    static void compressGuid(OxaRmCString& guid);

    // Sheet name, count and layer records; a load that fails throws and leaves the snapshot as it was.
    void Serialize(CArchive& ar) override;
    // The stored form, and reading it back (all bytes, nothing more); false leaves it unchanged.
    std::vector<std::uint8_t> toBytes();
    bool fromBytes(const std::uint8_t* bytes, std::uint32_t length);

    void saveInDwg(bool ask);
    bool loadFromDwgByInternalName(const wchar_t* internalName, OxaLayerDictionary* dictionary);
    bool loadFromDwgBySheetName(const wchar_t* sheetName, OxaLayerDictionary* dictionary);

    // Files: the filter text picks the form (layer-state text, comma-delimited text, archive;
    // an import of any other filter reads a drawing). false for a null text or a failure.
    bool exportData(const wchar_t* text, const wchar_t* path, const wchar_t* filter, CWnd* parent);
    bool importData(const wchar_t* text, const wchar_t* path, const wchar_t* filter, CWnd* parent);
    bool saveAsBonus(const wchar_t* path);
    bool saveAsCDF(const wchar_t* path);
    bool saveAsDefault(const wchar_t* path);
    bool loadFromKovaBonusFile(const wchar_t* path);
    bool loadFromCDFFile(const wchar_t* path);
    bool loadFromFile(const wchar_t* path);
    bool loadFromPossibleDwg(const wchar_t* path);

    class OXACORE_EXPORT XItr {
    public:
        explicit XItr(const SnapShot* snapshot) : m_snapshot(snapshot) {}
        void restart() { m_index = 0; }
        CLayerStateInfo* next();

    private:
        const SnapShot* m_snapshot;
        int m_index = 0;
    };

private:
    void reportMissing(const std::vector<std::wstring>& missing) const;

    KoDbDatabase* m_db;
    OxaRmCString m_name;
    std::vector<std::unique_ptr<CLayerStateInfo>> m_layers;
};

// The stored snapshots of a drawing, as a buffered accessor will leave them (its pending ones
// first) or, without one, as the drawing holds them.
class OXACORE_EXPORT OxaLayerDwgSnapshots {
public:
    OxaLayerDwgSnapshots(KoDbDatabase* db, OxaLayerDictionary* dictionary);
    virtual ~OxaLayerDwgSnapshots();
    OxaLayerDwgSnapshots(const OxaLayerDwgSnapshots&) = delete;
    OxaLayerDwgSnapshots& operator=(const OxaLayerDwgSnapshots&) = delete;

    void restart();
    // The next sheet name (valid until the next call), or null at the end.
    const wchar_t* next();
    const OxaRmCString& internalName() const { return m_internalName; }

private:
    OxaLayerDictionary* accessor();

    KoDbDatabase* m_db;
    OxaLayerDictionary* m_dictionary;
    std::unique_ptr<OxaLayerDictionary> m_own;
    KoDbDictionaryIterator* m_iterator = nullptr;
    OxaRmCString m_sheetName;
    OxaRmCString m_internalName;
    bool m_pendingStarted = false;
    std::vector<std::wstring> m_pending;
    std::size_t m_pendingAt = 0;
};

// Helpers of the compressed names.
OXACORE_EXPORT void stripOut(OxaRmCString& text, wchar_t c);
OXACORE_EXPORT unsigned int TCHARtoUINT(wchar_t c);
OXACORE_EXPORT wchar_t UINTtoTCHAR(unsigned int value);

// The snapshots of the working drawing, by sheet name: 0, or 33 for an empty name or one no
// stored snapshot has.
OXACORE_EXPORT Kova::ErrorStatus getLayerSnapshotNames(KoArray<KoString>& names);
OXACORE_EXPORT Kova::ErrorStatus restoreLayerSnapshot(const wchar_t* sheetName);
OXACORE_EXPORT Kova::ErrorStatus saveLayerSnapshot(const wchar_t* sheetName);
OXACORE_EXPORT Kova::ErrorStatus deleteLayerSnapshot(const wchar_t* sheetName);
