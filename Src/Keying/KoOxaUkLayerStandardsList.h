// The layer naming standards of one drawing: found by name, kept in the drawing's layer-manager
// dictionary with the drawing's default standard, and read from ".ldf" and text files.
#pragma once

#include "App/OxaCoreExport.h"
#include "Keying/KoOxaUkLayerStandard.h"
#include "OxaRmCString.h"
#include "OxaRmCStringArray.h"
#include "win/CArchive.h"
#include "win/CFile.h"
#include "win/CObject.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class KoDbDatabase;

class OXACORE_EXPORT KoOxaUkLayerStandardsList : public CObject {
public:
    // The schema of the list's archive form.
    static constexpr UINT kSchema = 2;

    // Bound to the drawing (the working one for null) and loaded from it.
    explicit KoOxaUkLayerStandardsList(KoDbDatabase* db);
    ~KoOxaUkLayerStandardsList() override;
    KoOxaUkLayerStandardsList(const KoOxaUkLayerStandardsList&) = delete;
    KoOxaUkLayerStandardsList& operator=(const KoOxaUkLayerStandardsList&) = delete;

    KoDbDatabase* database() const { return m_db; }
    int size() const { return static_cast<int>(m_standards.size()); }
    KoOxaUkLayerStandard* layerStd(int i) const;
    KoOxaUkLayerStandard* layerStd(const wchar_t* name) const;
    int find(const wchar_t* name) const;
    OxaRmCString layerStdNameForIndex(int i) const;
    int asArray(OxaRmCStringArray& names) const;

    KoOxaUkLayerStandard* newLayerStd(const wchar_t* name);
    // Replaces a standard of the same name by a copy of the given one, put last.
    void addLayerStd(const KoOxaUkLayerStandard& standard);
    static KoOxaUkLayerStandard* copyLayerStandard(const KoOxaUkLayerStandard* standard);
    // Refused (with a message) while a layer key style names the standard, unless forced.
    void removeStd(int i, bool force);
    void removeStd(const wchar_t* name);

    KoOxaUkLayerStandard* standardInEdit() const { return m_standardInEdit; }
    void setStandardInEdit(KoOxaUkLayerStandard* standard) { m_standardInEdit = standard; }
    OxaRmCString selectedStandard() const { return m_selectedStandard; }
    void setSelectedStandard(const wchar_t* name) { m_selectedStandard = name ? name : L""; }

    void setDefaultStandard(const wchar_t* name);
    // The out text stays as it was when the drawing names none.
    const wchar_t* defaultStandard(OxaRmCString& name) const;

    void loadFromDwg(KoDbDatabase* db);
    void saveToDwgFile(KoDbDatabase* db);
    void saveInCurrentDwg() { saveToDwgFile(m_db); }
    void resetFromCurrentDwg();

    int saveAllToLDF() const;
    // The new number of standards, or 0 when the file cannot be read.
    int readFromLDFfile(const wchar_t* path);
    int readAllLDFfiles();
    int readFromTextFile(const wchar_t* path);

    void Serialize(CArchive& ar) override;

    // Pieces of the text reader.
    static bool nextLine(CStdioFile& file, OxaRmCString& line);
    static bool getString50(const OxaRmCString& line, int start, OxaRmCString& value);
    static bool getInt(const OxaRmCString& line, int start, int& value);
    static bool getChar(const OxaRmCString& line, int start, wchar_t& value);
    OxaRmCString layerStdName(const OxaRmCString& line);
    // false after an error that stops the block.
    bool readComponentFields(CStdioFile& file, KoOxaUkLayerStandard& standard);
    bool readDescriptiveFields(CStdioFile& file, KoOxaUkLayerStandard& standard);
    void readDescriptionSpecification(const OxaRmCString& rest, KoOxaUkLayerStandard& standard);

private:
    void readFolder(const OxaRmCString& folder);
    // Name look-ups go through an index of upper-case names, rebuilt when any standard was
    // renamed since; appending keeps it current.
    bool indexCurrent() const;
    void appended(bool wasCurrent);
    static std::wstring key(const wchar_t* name);

    KoDbDatabase* m_db;
    std::vector<std::unique_ptr<KoOxaUkLayerStandard>> m_standards;
    OxaRmCString m_selectedStandard;
    KoOxaUkLayerStandard* m_standardInEdit = nullptr;
    mutable std::unordered_map<std::wstring, int> m_index;
    mutable unsigned long m_indexGeneration = 0;
    mutable bool m_indexValid = false;
    // The next number to try for a taken name, by name.
    std::unordered_map<std::wstring, int> m_nextNumber;
};
