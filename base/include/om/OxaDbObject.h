// The base of the product's non-graphical database objects, and of the objects that watch
// others for change.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbObject.h"

#include <string>

class OxaScaleInfo;

class OXABASE_EXPORT OxaDbObject : public KoDbObject {
    KORX_DECLARE(OxaDbObject);

    OxaDbObject() = default;
    ~OxaDbObject() override;

    // Re-expresses the lengths the object keeps when its drawing changes units (the object is
    // open for write). An object without lengths has nothing to do.
    virtual Kova::ErrorStatus unitScale(const OxaScaleInfo& info);
    // The text that describes the object to the user; empty for a kind that has none.
    virtual Kova::ErrorStatus getDescription(std::wstring& text) const;

    // Every product object files the version of its own layout first, so a later layout can
    // still read an earlier one; a newer version than the class knows is refused (status 3).
    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;
    Kova::ErrorStatus dxfOutFields(KoDbDxfFiler* filer) const override;
};

// Watches other objects as their persistent reactor and counts what happened to them; the
// product's trackers (reference editing, style changes) derive from it.
class OXABASE_EXPORT OxaDbNotificationTracker : public OxaDbObject {
    KORX_DECLARE(OxaDbNotificationTracker);

    OxaDbNotificationTracker() = default;
    ~OxaDbNotificationTracker() override;

    // Makes the tracker a persistent reactor of the object (both must be in one database).
    Kova::ErrorStatus track(KoDbObjectId id);
    Kova::ErrorStatus untrack(KoDbObjectId id);
    const KoDbObjectIdArray& trackedIds() const { return m_tracked; }
    // Changes and erasures seen since the last reset; not filed.
    int changeCount() const { return m_changes; }
    int eraseCount() const { return m_erasures; }
    void resetCounts();

    void modified(const KoDbObject* obj) override;
    void erased(const KoDbObject* obj, bool erasing = true) override;

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

private:
    KoDbObjectIdArray m_tracked;
    int m_changes = 0;
    int m_erasures = 0;
};
