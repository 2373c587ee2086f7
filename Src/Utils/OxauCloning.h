// Copying objects between drawings with what they depend on: the objects that add-on objects
// point to by hard pointers, and the block definitions and materials among them, which may
// replace the destination's own.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "OxaRefPtr.h"
#include "db/KoDbObjectId.h"

#include <map>
#include <memory>

class KoDbDatabase;
class KoDbIdMapping;
class KoRxClass;
class OxaBaseEventReactor;
class OxaDatabaseDataOxaBase;

// The dependents of objects grouped by their owner in the destination (its block table or its
// material dictionary).
using OxaDependentsByOwner = std::map<KoDbObjectId, OxaRefPtr<KoDbObjectIdArray>>;

namespace Oxau {

// The ids the object files out as hard pointers; the open or filing status.
OXACORE_EXPORT Kova::ErrorStatus collectHardPointers(const KoDbObjectId& id, KoDbObjectIdArray& ids);
// Adds the object and, once each, everything it reaches by hard pointers to the map. 3 for a
// null or erased object.
OXACORE_EXPORT Kova::ErrorStatus collectHardPointersRecursive(const KoDbObjectId& id, KoDbIdMapping& seen);
// Everything an add-on object reaches by hard pointers, appended in the order found. The open
// status when the object is not an add-on object.
OXACORE_EXPORT Kova::ErrorStatus collectOxaDbObjectHardPointersRecursive(const KoDbObjectId& id,
                                                                         KoDbObjectIdArray& ids);
// The block definitions and materials the add-on objects depend on, by owner in the destination,
// each listed once. 3 without a destination.
OXACORE_EXPORT Kova::ErrorStatus collectDependentKoDbObjects(KoDbDatabase* destination,
                                                             const KoDbObjectIdArray& objects,
                                                             OxaDependentsByOwner& dependents);
// Splits ids into entities and other objects; ids that do not open are left out.
OXACORE_EXPORT Kova::ErrorStatus divideCloneSet(const KoDbObjectIdArray& ids, KoDbObjectIdArray& nonEntities,
                                                KoDbObjectIdArray& entities);
// Copies the objects of the source into the destination through a temporary drawing. With kind
// 1 and overwriting allowed (here and in the user's preferences) the block definitions and
// materials the copied add-on objects depend on replace the destination's. 124 when a drawing
// is missing, 320 when one cannot be locked.
OXACORE_EXPORT Kova::ErrorStatus doEnhancedClone(KoDbDatabase* source, const KoDbObjectIdArray& objects,
                                                 KoRxClass* objectClass, int kind, KoDbDatabase* destination,
                                                 bool allowOverwriting, bool displayCloning, bool importing);

// The source's entities written into a new temporary drawing at the origin, the objects
// registered with the reactor travelling along, with the reactor's default display cloning set
// for the time.
Kova::ErrorStatus writeTemporaryCopy(KoDbDatabase* source, const KoDbObjectIdArray& entities,
                                     OxaBaseEventReactor* reactor, bool displayCloning,
                                     std::unique_ptr<KoDbDatabase>& temporary);
// The user's preference "AllowKoDbObjectOverwriting" (true when it is not set).
bool userAllowsObjectOverwriting();
// Replaces the block definitions and materials of the destination that the add-on objects of
// the source depend on by the source's, owner by owner; every owner is tried, the first
// failure is the result.
Kova::ErrorStatus cloneDependents(KoDbDatabase* source, KoDbDatabase* destination,
                                  const KoDbObjectIdArray& objects);

// For copies in two steps, where the source is no longer locked when the destination is
// written: the dependents are copied into the intermediate drawing while the source is
// locked, and replace the destination's from there.
struct OxaStagedDependents {
    KoDbObjectIdArray blocks;    // in the intermediate drawing
    KoDbObjectIdArray materials; // in the intermediate drawing
};
// The block definitions and materials the source's add-on objects depend on, cloned into the
// staging drawing where it lacks them; their ids there. Stops at the first failure.
Kova::ErrorStatus stageDependents(KoDbDatabase* source, KoDbDatabase* staging, const KoDbObjectIdArray& objects,
                                  OxaStagedDependents& staged);
// The staged dependents replace the destination's records of the same name; every owner is
// tried, the first failure is the result.
Kova::ErrorStatus replaceStagedDependents(KoDbDatabase* staging, KoDbDatabase* destination,
                                          const OxaStagedDependents& staged);

} // namespace Oxau

// Sets the base event reactor's default display cloning for a scope (nothing without a reactor).
class OxaDefaultDisplayCloningScope {
public:
    OxaDefaultDisplayCloningScope(OxaBaseEventReactor* reactor, bool on);
    ~OxaDefaultDisplayCloningScope();
    OxaDefaultDisplayCloningScope(const OxaDefaultDisplayCloningScope&) = delete;
    OxaDefaultDisplayCloningScope& operator=(const OxaDefaultDisplayCloningScope&) = delete;

private:
    OxaBaseEventReactor* m_reactor;
    bool m_previous = true;
};

// Resets the base event reactor's import/export information at the start of a scope and on
// every way out of it (nothing without a reactor): information left behind would ride along
// with every later WBLOCK.
class OxaImportExportInfoScope {
public:
    explicit OxaImportExportInfoScope(OxaBaseEventReactor* reactor);
    ~OxaImportExportInfoScope();
    OxaImportExportInfoScope(const OxaImportExportInfoScope&) = delete;
    OxaImportExportInfoScope& operator=(const OxaImportExportInfoScope&) = delete;

private:
    OxaBaseEventReactor* m_reactor;
};

// Marks a drawing's base-library data as style-manager cloning for a scope (nothing without
// data), so that a failing insert cannot leave the mark set.
class OxaStyleManagerCloningScope {
public:
    explicit OxaStyleManagerCloningScope(OxaDatabaseDataOxaBase* data);
    ~OxaStyleManagerCloningScope();
    OxaStyleManagerCloningScope(const OxaStyleManagerCloningScope&) = delete;
    OxaStyleManagerCloningScope& operator=(const OxaStyleManagerCloningScope&) = delete;

private:
    OxaDatabaseDataOxaBase* m_data;
};
