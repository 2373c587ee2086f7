// A layer naming standard: the component fields a layer name is made of, the descriptive
// fields that group them, and the rules that describe a layer (its description list).
#pragma once

#include "App/OxaCoreExport.h"
#include "Keying/KoOxaUkLayerComponentField.h"
#include "Keying/KoOxaUkLayerDescriptiveField.h"
#include "OxaRmCString.h"
#include "win/CArchive.h"
#include "win/CFile.h"
#include "win/CObject.h"

#include <vector>

class KoDbDatabase;

class OXACORE_EXPORT KoOxaUkLayerStandard : public CObject {
public:
    using ComponentArray = std::vector<KoOxaUkLayerComponentField*>;

    explicit KoOxaUkLayerStandard(KoDbDatabase* db = nullptr);
    // Copies own their fields (made through the archive form); assignment keeps the target's drawing.
    KoOxaUkLayerStandard(const KoOxaUkLayerStandard& other);
    KoOxaUkLayerStandard& operator=(const KoOxaUkLayerStandard& other);
    ~KoOxaUkLayerStandard() override;

    KoDbDatabase* database() const { return m_db; }
    OxaRmCString name() const { return m_name; }
    void setName(const wchar_t* name);
    // Counts the renames of every standard, so that lists can tell when their name index is stale.
    static unsigned long nameGeneration();

    int numComponentFields() const { return static_cast<int>(m_components.size()); }
    int numDescriptiveFields() const { return static_cast<int>(m_descriptives.size()); }
    KoOxaUkLayerComponentField* componentField(int i);
    const KoOxaUkLayerComponentField* componentField(int i) const;
    KoOxaUkLayerDescriptiveField* descriptiveField(int i);
    const KoOxaUkLayerDescriptiveField* descriptiveField(int i) const;
    // The first descriptive field of that name (ignoring case), or -1.
    int find(const wchar_t* name) const;
    // Position of the field in this standard, or -1.
    int indexOf(const KoOxaUkLayerDescriptiveField* field) const;
    int indexOf(const KoOxaUkLayerComponentField* field) const;

    KoOxaUkLayerComponentField* newComponentFieldAt(int i);
    KoOxaUkLayerDescriptiveField* newDescriptiveFieldAt(int i);
    // The last field of each kind stays (the descriptive one with a message).
    bool deleteComponentField(int i);
    bool deleteDescriptiveField(int i);

    int buildSubComponentFieldArray(int d, ComponentArray& out) const;
    int buildComponentFieldArray(ComponentArray& out) const;
    // The delimiter that ends the value of sub-field k of the field: that of the next sub-field's
    // component (skipMissing passes over sub-fields naming no component), or for the last one that
    // of the first component of the next descriptive field with sub-fields; 0 for none.
    wchar_t stopCharacterAfter(const KoOxaUkLayerDescriptiveField& field, int k, bool skipMissing) const;

    DescriptionSpecification& descriptionSpecification() { return m_spec; }
    const DescriptionSpecification& descriptionSpecification() const { return m_spec; }

    void init();
    void postInputValidate();
    // Moves each delimiter of the older form to the component after it.
    void update14to15();
    // Audits the definition and shows the totals with the report's path when it has faults.
    void audit() const;

    // Into a ".ldf" file; without a path, the name followed by ".ldf". Throws CFileException*
    // when the file cannot be created.
    void saveToLDF(const wchar_t* path = nullptr) const;
    void writeToTextFile(const wchar_t* path) const;
    void writeDescriptions(CStdioFile& file, const LayerFieldDescription& node) const;

    // Loading a damaged form leaves the name, no fields and a message; lastLoadFailed says so.
    void Serialize(CArchive& ar) override;
    bool lastLoadFailed() const { return m_loadFailed; }

    class OXACORE_EXPORT XItrComponent {
    public:
        explicit XItrComponent(const KoOxaUkLayerStandard* standard) : m_standard(standard) {}
        void restart() { m_next = 0; }
        const KoOxaUkLayerComponentField* next();

    private:
        const KoOxaUkLayerStandard* m_standard;
        int m_next = 0;
    };
    class OXACORE_EXPORT XItrDesc {
    public:
        explicit XItrDesc(const KoOxaUkLayerStandard* standard) : m_standard(standard) {}
        void restart() { m_next = 0; }
        const KoOxaUkLayerDescriptiveField* next();

    private:
        const KoOxaUkLayerStandard* m_standard;
        int m_next = 0;
    };

private:
    void serializeForm(CArchive& ar);
    void copyFrom(const KoOxaUkLayerStandard& other);

    DescriptionSpecification m_spec;
    std::vector<KoOxaUkLayerDescriptiveField*> m_descriptives;
    ComponentArray m_components;
    KoDbDatabase* m_db;
    OxaRmCString m_name;
    bool m_loadFailed = false;
};

namespace oxalayer {
// The host's working drawing, which standards and lists bind to when given none.
KoDbDatabase* workingDatabase();
} // namespace oxalayer

template <>
OXACORE_EXPORT void SerializeElements<KoOxaUkLayerStandard>(CArchive& ar, KoOxaUkLayerStandard* elements,
                                                            std::intptr_t count);
