// Object prompts of the older family: one picked object of allowed classes, its subentity
// variant, and a selection that keeps the objects of allowed classes.
#pragma once

#include "Prompt/OxaUiPrompt.h"
#include "db/KoDb.h"
#include "db/KoDbObjectId.h"
#include "ge/KoArray.h"
#include "ge/KoGePoint3d.h"

#include <cstdint>

class KoDbEntity;
class KoRxClass;

class OXACORE_EXPORT OxaUiPromptEntity : public OxaUiPrompt {
public:
    // A non-null class is the first allowed class.
    OxaUiPromptEntity(const wchar_t* message, const wchar_t* keyWords, KoRxClass* cls);

    OxaUiPr::Status go() override;
    ~OxaUiPromptEntity() override;
    // Picks until an object of an allowed class (3); an empty pick gives 1 with allow none and 0
    // without; a keyword 2; anything else 0.
    virtual OxaUiPr::Status getEntity();

    void addAllowedClass(KoRxClass* cls);
    // The picked object; the caller closes it.
    KoDbEntity* open(KoDb::OpenMode mode) const;
    // Without allowed classes every object is right; a wrong one is refused in an alert that
    // names the allowed classes.
    bool correctClass(const KoDbObjectId& id) const;

    KoDbObjectId m_objectId;
    KoArray<KoRxClass*> m_allowedClasses = KoArray<KoRxClass*>(0, 8);
    bool m_allowNone = false;
    KoGePoint3d m_pickPoint;
};

class OXACORE_EXPORT OxaUiPromptSubentity : public OxaUiPromptEntity {
public:
    OxaUiPromptSubentity(const wchar_t* message, const wchar_t* keyWords, KoRxClass* cls);

    OxaUiPr::Status go() override;
    ~OxaUiPromptSubentity() override;
    // The subentity pick is not available on this platform: 0 without asking.
    OxaUiPr::Status getEntity() override;

    void setFilterType(std::int32_t type) { m_filterType = type; }
    // The stored marker at the index; -1 outside the stored ones.
    std::int32_t marker(std::int32_t index) const;

    std::int32_t m_filterType = 0;
    KoArray<std::int32_t> m_markers = KoArray<std::int32_t>(0, 8);
};

class OXACORE_EXPORT OxaUiPromptSelectEnt : public OxaUiPrompt {
public:
    OxaUiPromptSelectEnt(const wchar_t* message, const wchar_t* keyWords, KoRxClass* cls);

    OxaUiPr::Status go() override;
    ~OxaUiPromptSelectEnt() override;
    // Selects until the selection holds an object of an allowed class (3); a cancelled
    // selection gives 0, every other failed one 1.
    virtual OxaUiPr::Status getEntity();

    void addAllowedClass(KoRxClass* cls);
    void setAllowedClass(KoRxClass* cls);
    void setAllowOneClass(signed char on) { m_allowOneClass = on != 0; }
    KoArray<KoDbObjectId> objectIds() const { return m_selectedIds; }
    bool correctClass(const KoDbObjectId& id) const;

    KoArray<KoDbObjectId> m_selectedIds = KoArray<KoDbObjectId>(0, 8);
    KoArray<KoRxClass*> m_allowedClasses = KoArray<KoRxClass*>(0, 8);
    bool m_allowOneClass = true;
};
