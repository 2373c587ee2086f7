// Follows a drawing's visual styles; keeps the entity classes whose objects are not
// regenerated when a visual style changes. One per drawing, owned by the drawing's data.
#pragma once

#include "App/OxaDrawingReactor.h"
#include "KoStatus.h"

#include <map>

class KoRxClass;

class OXACORE_EXPORT OxaVisualStyleReactor : public OxaDrawingReactor {
public:
    explicit OxaVisualStyleReactor(KoDbDatabase* db) : OxaDrawingReactor(db) {}

    // eInvalidInput for no class, eDuplicateClassEntry when the class is listed already.
    Kova::ErrorStatus addNotRegenEntityType(KoRxClass* cls, bool flag);
    // eInvalidInput for no class; eOk otherwise, listed or not.
    Kova::ErrorStatus removeNotRegenEntityType(KoRxClass* cls);
    // Whether the class is listed, and its flag.
    bool isNotRegenEntityType(const KoRxClass* cls, bool* flag = nullptr) const;

private:
    std::map<const KoRxClass*, bool> m_notRegen;
};
