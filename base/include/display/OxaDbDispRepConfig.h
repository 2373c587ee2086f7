// Display configurations: named records of a drawing's dictionary "OXA_DISP_REP_CONFIGS"
// saying which representation each view direction shows. A view is seen from the top, the
// bottom, one of the four sides, or from another direction.
#pragma once

#include "OxaDbDictRecord.h"
#include "OxaDbEntity.h"
#include "OxaStrObjIdList.h"
#include "db/KoDbObjectId.h"
#include "db/entities/KoDbEntityFilingDecl.h"
#include "ge/KoGeVector3d.h"

#include <string>

class KoDbDatabase;
class KoDbDictionary;

class OXABASE_EXPORT OxaDbDispRepConfig : public OxaDbDictRecord {
    KORX_DECLARE(OxaDbDispRepConfig);

    enum ViewKind { kTop = 0, kBottom, kFront, kBack, kLeft, kRight, kOther, kViewKinds };

    OxaDbDispRepConfig();
    ~OxaDbDispRepConfig() override;

    // Opens a configuration by id; status 34 when the object is another class (not left open).
    static Kova::ErrorStatus open(OxaDbDispRepConfig*& config, KoDbObjectId id, KoDb::OpenMode mode);

    // The view kind of a view direction (pointing from the target to the viewer).
    static ViewKind viewKindOf(const KoGeVector3d& viewDir);

    OxaDispRepKind representation(ViewKind kind) const;
    Kova::ErrorStatus setRepresentation(ViewKind kind, OxaDispRepKind rep);
    OxaDispRepKind representationFor(const KoGeVector3d& viewDir) const
    {
        return representation(viewKindOf(viewDir));
    }
    std::wstring description() const;
    Kova::ErrorStatus setDescription(const wchar_t* text);
    // The drawing's default configuration carries this mark (one at a time).
    bool isDefault() const;
    Kova::ErrorStatus setIsDefault(bool on);

    KODB_DECLARE_FILING()

private:
    OxaDispRepKind m_reps[kViewKinds];
    std::wstring m_description;
    bool m_default = false;
};

// The drawing's dictionary of configurations. Its runtime class names the kind of dictionary to
// the services that describe style dictionaries.
class OXABASE_EXPORT OxaDictDispRepConfig : public KoRxObject {
    KORX_DECLARE(OxaDictDispRepConfig);

    static const wchar_t* dictionaryName() { return L"OXA_DISP_REP_CONFIGS"; }

    // Looking at a drawing's dictionary never changes the drawing; a read-only one also
    // refuses to add configurations.
    OxaDictDispRepConfig(KoDbDatabase* db, bool readOnly);
    // Makes the dictionary when the drawing has none, with the standard configurations
    // "Standard" (the default), "Plan", "Model" and "Elevation".
    static Kova::ErrorStatus createStandardConfigs(KoDbDatabase* db);
    // The names of the standard configurations, the default first; null past the last.
    static const wchar_t* standardConfigName(int index);

    KoDbDatabase* database() const { return m_db; }
    bool kodbDictionaryExists() const;
    // True when the dictionary exists and, with checkRecords, every entry is a configuration.
    bool isValid(bool checkRecords) const;
    KoDbObjectId dictionaryId() const;
    // Names and ids of the configurations, in the dictionary's order.
    Kova::ErrorStatus getRecordList(OxaStrObjIdList& list) const;
    // Status 22 when there is no configuration of that name.
    Kova::ErrorStatus getAt(const wchar_t* name, KoDbObjectId& id) const;
    // Adds a configuration under a new name (making the dictionary when missing); status 23
    // when the name is taken, 3 when empty or the dictionary is read only.
    Kova::ErrorStatus addConfig(const wchar_t* name, OxaDbDispRepConfig* config, KoDbObjectId& id);

private:
    KoDbDatabase* m_db;
    bool m_readOnly;
};
