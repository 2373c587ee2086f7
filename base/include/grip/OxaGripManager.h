// Grip factories of the product's objects and the grip colours. Only registration for now.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"
#include "OxaRefPtr.h"
#include "ge/KoArray.h"
#include "ge/KoGeVector3d.h"
#include "rx/KoRxClass.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class KoDbDatabase;
class OxaDbEntity;
class OxaGrip;

// The grips a factory hands to the framework for one object; the framework and the list share
// them.
class OXABASE_EXPORT OxaGripPointArray2 {
public:
    KoArray<OxaRefPtr<OxaGrip>>& grips() { return m_grips; }
    const KoArray<OxaRefPtr<OxaGrip>>& grips() const { return m_grips; }
    int length() const { return m_grips.length(); }
    OxaGrip* at(int i) const { return m_grips[i].get(); }
    // Hands the grip over when it shows from that view direction (OxaGrip::isVisible),
    // deletes it otherwise; true when it was added.
    bool appendIfVisible(OxaGrip* grip, const KoGeVector3d& viewDir);

private:
    KoArray<OxaRefPtr<OxaGrip>> m_grips;
};

// Made by a module for the objects whose grips it supplies; owned by the grip manager once
// registered. A factory serves the objects of its class (byEntityClass) or the located objects
// whose anchor is of its class (the grips then belong to the anchored object).
class OXABASE_EXPORT OxaGripFactory : public KoRxObject {
    KORX_DECLARE(OxaGripFactory);
    OxaGripFactory() = default;
    OxaGripFactory(const wchar_t* moduleName, KoRxClass* objectClass, bool byEntityClass);
    ~OxaGripFactory() override;

    // Appends the grips of the entity for a view from that direction; gripSize is the size of
    // a grip in drawing units. Nothing by default.
    virtual Kova::ErrorStatus createGrips(const OxaDbEntity* entity, double gripSize, const KoGeVector3d& viewDir,
                                          OxaGripPointArray2& grips);
    // Appends the grip classes the factory makes.
    virtual void supportsGripTypes(KoArray<KoRxClass*>& gripTypes) const;
    // False when the grip manager has that grip class switched off.
    bool isGripTypeVisible(KoRxClass* gripType) const;
    // Whether the factory makes grips for the entity.
    virtual bool servesEntity(const OxaDbEntity* entity) const;

    const std::wstring& moduleName() const { return m_module; }
    KoRxClass* objectClass() const { return m_class; }
    bool byEntityClass() const { return m_byEntityClass; }

private:
    std::wstring m_module;
    KoRxClass* m_class = nullptr;
    bool m_byEntityClass = true;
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
    // The grips every factory that serves the entity makes, in registration order; the first
    // failing factory's status ends the collection.
    Kova::ErrorStatus createGrips(const OxaDbEntity* entity, double gripSize, const KoGeVector3d& viewDir,
                                  OxaGripPointArray2& grips) const;

    // Grip classes the user has switched off: factories make none of them. All are on until set.
    bool isGripTypeVisible(const KoRxClass* gripType) const { return !m_hiddenTypes.count(gripType); }
    void setGripTypeVisible(const KoRxClass* gripType, bool visible);

    // Objects a stretch moves, kept per drawing until the stretch command ends.
    void addStretchEntity(const KoDbDatabase* db, const KoDbObjectId& id);
    const KoDbObjectIdArray& stretchEntities(const KoDbDatabase* db) const;
    void cleanoutStretchEntitiesForDatabase(const KoDbDatabase* db) { m_stretch.erase(db); }

private:
    int m_hoverColor = 3;
    int m_hotColor = 1;
    bool m_limitBadge = true;
    std::vector<OxaGripFactory*> m_factories;
    std::set<const KoRxClass*> m_hiddenTypes;
    std::map<const KoDbDatabase*, KoDbObjectIdArray> m_stretch;
};
