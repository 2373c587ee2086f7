// Grip factories of the product's objects and the grip colours. Only registration for now.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"
#include "rx/KoRxClass.h"

#include <map>
#include <vector>

class KoDbDatabase;

// Made by a module for the objects whose grips it supplies; owned by the grip manager once
// registered.
class OXABASE_EXPORT OxaGripFactory : public KoRxObject {
    KORX_DECLARE(OxaGripFactory);
    ~OxaGripFactory() override;
};

class OXABASE_EXPORT OxaGripManager {
public:
    OxaGripManager() = default;
    ~OxaGripManager();
    OxaGripManager(const OxaGripManager&) = delete;
    OxaGripManager& operator=(const OxaGripManager&) = delete;

    // Colour indexes; the host's defaults until set.
    int hoverGripColor() const { return m_hoverColor; }
    void setHoverGripColor(int color) { m_hoverColor = color; }
    int hotGripColor() const { return m_hotColor; }
    void setHotGripColor(int color) { m_hotColor = color; }
    // Whether point constraints show a badge beside the cursor while the dragged point is held
    // at a limit of its locus; on until switched off.
    bool showLimitCursorBadge() const { return m_limitBadge; }
    void setShowLimitCursorBadge(bool on) { m_limitBadge = on; }

    // Takes the factory over. eNullObjectPointer for null, eDuplicateKey when it is registered.
    Kova::ErrorStatus registerGripClassFactory(OxaGripFactory* factory);
    // Gives the factory back to the caller; eKeyNotFound when it is not registered.
    Kova::ErrorStatus unRegisterGripClassFactory(OxaGripFactory* factory);
    // In registration order.
    const std::vector<OxaGripFactory*>& gripClassFactories() const { return m_factories; }

    // Objects a stretch moves, kept per drawing until the stretch command ends.
    void addStretchEntity(const KoDbDatabase* db, const KoDbObjectId& id);
    const KoDbObjectIdArray& stretchEntities(const KoDbDatabase* db) const;
    void cleanoutStretchEntitiesForDatabase(const KoDbDatabase* db) { m_stretch.erase(db); }

private:
    int m_hoverColor = 3;
    int m_hotColor = 1;
    bool m_limitBadge = true;
    std::vector<OxaGripFactory*> m_factories;
    std::map<const KoDbDatabase*, KoDbObjectIdArray> m_stretch;
};
