// The base library's helpers for messages, alerts and entities.
#pragma once

#include <set>

#include "KoResbuf.h"
#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "OxaRmCString.h"
#include "db/KoDb.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGeArrays.h"

class KoDbBlockTableRecord;
class KoGeCircArc3d;
class OxaDbEntity;
class KoDbCurve;
class KoDbDatabase;
class KoDbEntity;
class KoRxClass;

namespace Oxa {

// Prints message `number` of the resource module on the command line, formatted printf-style
// with the arguments ("%s" takes a wide string), and logs the number with each argument as
// its conversion printed it. A missing message prints a notice of its own.
OXABASE_EXPORT void koutPrintf(const wchar_t* module, unsigned int number, ...);
// The host's text for a status.
OXABASE_EXPORT OxaRmCString rxErrorStr(Kova::ErrorStatus es);
// Prints the status's text and number on the command line.
OXABASE_EXPORT void rxErrorMsg(Kova::ErrorStatus es);
// The base library's notice that a feature is not available here, on the command line.
OXABASE_EXPORT void stubMsg(const wchar_t* feature);
// After copying objects in from another drawing: a failed copy is told on the command line.
OXABASE_EXPORT void warnOfEMRFailure(Kova::ErrorStatus es);
// Modal alerts, answered like every host dialog from the command line.
OXABASE_EXPORT void alertBox(const wchar_t* text);
// The status's text in an alert box.
OXABASE_EXPORT void rxErrorAlert(Kova::ErrorStatus es);
OXABASE_EXPORT void stopAlertBox(const wchar_t* text);
OXABASE_EXPORT void infoAlertBox(const wchar_t* text);
// The name of a plot style by its id (the key it has in its dictionary); for the null id the
// drawings' default plot style. nameType is accepted for the callers' sake.
OXABASE_EXPORT OxaRmCString plotStyleToStr(int nameType, const KoDbObjectId& id);
// The live entities of the block on the layer (appended to ids); with nested, also those of
// the blocks its references insert, once per block. The open status of the block.
OXABASE_EXPORT Kova::ErrorStatus collectBlkEntsOnLayer(const KoDbObjectId& blockId, const KoDbObjectId& layerId,
                                                       KoDbObjectIdArray& ids, bool nested);

// Entity names and object ids; eOk on success.
OXABASE_EXPORT Kova::ErrorStatus enameToObjId(const kods_name ename, KoDbObjectId& id);
OXABASE_EXPORT Kova::ErrorStatus objIdToEname(const KoDbObjectId& id, kods_name ename);
// The entity opened in the mode, or null (not an entity, erased, cannot be opened). The
// caller closes it.
OXABASE_EXPORT KoDbEntity* openKoDbEntity(const KoDbObjectId& id, KoDb::OpenMode mode);
OXABASE_EXPORT KoDbEntity* openKoDbEntity(const kods_name ename, KoDb::OpenMode mode);
// The most derived class that every object of the ids is of; null for no ids or when an id
// names no object.
OXABASE_EXPORT KoRxClass* commonClass(const KoDbObjectIdArray& ids);
// Drops the identifiers whose objects are gone or erased, keeping the order of the others.
OXABASE_EXPORT void removeInvalidObjectIds(KoDbObjectIdArray& ids);
// A chain of 3d points (5009), one per point, for the host's polygon selections; null for
// an empty array. The caller frees it with koutRelRb.
OXABASE_EXPORT resbuf* ptArrayToResbuf(const KoGePoint3dArray& points);

// The name a person reads for a class: its runtime-class name without the host's or the
// product's prefix ("KoDbLine" is "Line", "OxaDbWall" is "Wall"); empty for null.
OXABASE_EXPORT OxaRmCString classTypeToDisplayName(const KoRxClass* cls);
// Whether the entity's layer is locked; with report, a message says so on the command line.
// False for null or a layer that cannot be opened.
OXABASE_EXPORT bool isOnLockedLayer(const KoDbEntity* entity, bool report);
// The flags of a layer; false when it cannot be opened. Without quiet a failure is reported
// on the command line.
OXABASE_EXPORT bool getLayerState(const KoDbObjectId& layerId, bool& isOff, bool& isFrozen, bool& isLocked,
                                  bool quiet);
// The drawing's current layer (CLAYER); the null id for no drawing.
OXABASE_EXPORT KoDbObjectId getCurrentLayer(const KoDbDatabase* db);
// A value as the command line shows it, in the unit and precision given (-1: the drawing's);
// false with an empty text when the host cannot format it.
OXABASE_EXPORT bool angleToStr(double value, OxaRmCString& text, int unit = -1, int precision = -1);
OXABASE_EXPORT bool doubleToStr(double value, OxaRmCString& text, int unit = -1, int precision = -1);
// The entry of the drawing's named-object dictionary; the null id when there is none.
OXABASE_EXPORT KoDbObjectId getRegularDictionaryId(const KoDbDatabase* db, const wchar_t* name);
// The file a working copy of a drawing was made from, as the base library recorded it; false
// when none was recorded (or the base library's service is not there).
OXABASE_EXPORT bool originalFileName(const KoDbDatabase* db, OxaRmCString& fileName);
// The drawing was read from a file of a later version than this host writes.
OXABASE_EXPORT bool isDwgFutureVersion(const KoDbDatabase* db);
// The drawing's product objects come from an older product file version than this one.
OXABASE_EXPORT bool isDwgOldVersion(const KoDbDatabase* db);
// Tells the user (a stop alert) that the product's commands cannot change such a drawing.
OXABASE_EXPORT void displayFutureVersionError();
// "Yes" or "No", as the product's messages show a switch.
OXABASE_EXPORT OxaRmCString booleanToStr(bool value);

// The widest values a typed length or number may have to be taken as realistic.
OXABASE_EXPORT double safeGuardMinValue();
OXABASE_EXPORT double safeGuardMaxValue();

// Whether the drawing holds any of the product's drawn objects; its styles, configurations and
// other records alone do not count. False for null.
OXABASE_EXPORT bool dwgContainsOxaObjects(const KoDbDatabase* db);

// The entry of the drawing's named-object dictionary, made as an empty dictionary when it is
// missing and create is set; the null id when there is none (or it cannot be made).
OXABASE_EXPORT KoDbObjectId getRegularDictionaryId(const wchar_t* name, bool create, KoDbDatabase* db);
// Shows or hides the entities (subentities too). Entities on locked layers change only when
// skipLocked is false; with regen each changed entity is drawn again at once. Entities that
// cannot be opened are left alone. The number changed.
OXABASE_EXPORT int modifyEntitiesVisibility(const std::set<KoDbObjectId>& ids, bool visible, bool skipLocked,
                                            bool regen);
// The block of the drawing's current space (model space, or the current layout's paper space)
// opened in the mode (the caller closes it); null when it does not open.
OXABASE_EXPORT KoDbBlockTableRecord* openCurrentSpaceBlock(KoDb::OpenMode mode, const KoDbDatabase* db);

// The drawing's model space opened in the mode (the caller closes it); null when it does not open.
OXABASE_EXPORT KoDbBlockTableRecord* openModelSpaceBlock(KoDb::OpenMode mode, const KoDbDatabase* db);

// The object of a handle given in hexadecimal; 3 for a text that is no handle, eUnknownHandle
// when the drawing has no such object. With mustExist, an erased object counts as none.
OXABASE_EXPORT Kova::ErrorStatus handleStrToObjId(const KoDbDatabase* db, const wchar_t* handle, KoDbObjectId& id,
                                                  bool mustExist);

// Which edition of the product runs: this base library is the main edition's, so the main
// edition runs while its services are up; the sibling edition is not built here.
OXABASE_EXPORT bool isZEB();
OXABASE_EXPORT bool isQRM();

// Puts the entity (open for write) on the layer that the key names under its drawing's current
// layer key style, making the layer when the drawing lacks it. eKeyNotFound when the drawing has
// no current style or the style does not define the key (the entity is left alone).
OXABASE_EXPORT Kova::ErrorStatus setLayer(KoDbEntity* entity, const wchar_t* layerKey);
// An add-on entity on the layer of its own key.
OXABASE_EXPORT Kova::ErrorStatus setLayer(OxaDbEntity* entity);

// The attribute definitions of the block, in the block's order; with includeConstant also the
// constant ones. eWrongObjectType when the id is not a block.
OXABASE_EXPORT Kova::ErrorStatus collectAttDefs(const KoDbObjectId& blockId, KoDbObjectIdArray& ids,
                                                bool includeConstant);

// Appends the entity to the current space of the drawing (the working one for null); it stays
// open for write for the caller, who closes it.
OXABASE_EXPORT Kova::ErrorStatus addToCurrentSpace(KoDbEntity* entity, KoDbObjectId& id, KoDbDatabase* db = nullptr);

// The point halfway along the arc.
OXABASE_EXPORT KoGePoint3d midpoint(const KoGeCircArc3d& arc);

} // namespace Oxa

namespace OxaGe {

// Whether the curve ends where it starts (a closed polyline, a circle, a full ellipse).
OXABASE_EXPORT bool isCurveClosed(const KoDbCurve* curve);

} // namespace OxaGe
