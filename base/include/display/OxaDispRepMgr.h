// The display manager of one drawing: which configuration each view uses (a viewport's own,
// kept in its "OXAGUIBASE" extended data, else the drawing's default), and drawing an entity
// in the configuration and view direction pushed on a stream.
#pragma once

#include "OxaBaseExport.h"
#include "OxaDbEntity.h"
#include "db/KoDbObjectId.h"

#include <array>
#include <string>
#include <map>

class KoDbDatabase;
class OxaStreamKova;
class KoDbBlockReference;

class OXABASE_EXPORT OxaDispRepMgr {
public:
    explicit OxaDispRepMgr(KoDbDatabase* db);
    ~OxaDispRepMgr();
    KoDbDatabase* database() const { return m_db; }

    // Between the two, the representation tables of the configurations are read once and
    // kept; brackets nest.
    void pushInitialization(bool force);
    void popInitialization();
    int initializationDepth() const { return m_initDepth; }

    // The viewport's own configuration; status 2 when it has none, the open status of the
    // viewport on failure.
    Kova::ErrorStatus getViewConfigId(KoDbObjectId viewport, KoDbObjectId& configId) const;
    // A null configuration removes the viewport's own.
    Kova::ErrorStatus setViewConfigId(KoDbObjectId viewport, KoDbObjectId configId);
    // The configuration marked default, else "Standard", else the first; null when the
    // drawing has none.
    KoDbObjectId defaultViewConfigId() const;
    Kova::ErrorStatus setDefaultViewConfigId(KoDbObjectId configId);
    // The configuration of the viewport (its own or the default).
    KoDbObjectId viewConfigIdFor(KoDbObjectId viewport) const;
    // The configuration of the view the user works in (the drawing's active view when it is
    // not the working drawing).
    KoDbObjectId viewConfigIdForCurrentVport() const;

    // The configuration a reference shows its drawing in, kept by name on the reference (open
    // for write); the configuration is a record of the referenced drawing. eNullObjectPointer
    // for a null reference, eInvalidInput for a configuration without a name. With regen the
    // reference is drawn again.
    static Kova::ErrorStatus setXrefInsertConfigOverride(KoDbBlockReference* ref, KoDbObjectId configId,
                                                         bool regen);
    static Kova::ErrorStatus removeXrefInsertConfigOverride(KoDbBlockReference* ref);
    // The name of the reference's configuration; empty when it has none.
    static std::wstring xrefInsertConfigOverride(const KoDbBlockReference* ref);

    // Draws the stream's current entity in the pushed configuration (the default when none is
    // pushed) and view direction. Status 15 without an entity.
    Kova::ErrorStatus drawViews(OxaStreamKova* stream);
    // The same, for a caller that knows the default configuration (a view's objects all ask for it).
    Kova::ErrorStatus drawViews(OxaStreamKova* stream, KoDbObjectId defaultConfigId);
    // The representation a view shows under a configuration (plan from the top, model
    // otherwise, when the configuration cannot be read).
    OxaDispRepKind representationFor(KoDbObjectId configId, const KoGeVector3d& viewDir);

    // Hatching of product objects off (fast orbiting) or on.
    void setDisableHatch(bool disable) { m_hatchDisabled = disable; }
    bool isHatchDisabled() const { return m_hatchDisabled; }
    // Forgets the representation tables read of the configurations (there is no cache per
    // viewport, so both kinds of clean drop everything).
    void cleanCaches(bool all);

private:
    KoDbDatabase* m_db;
    bool m_hatchDisabled = false;
    int m_initDepth = 0;
    std::map<KoDbObjectId, std::array<OxaDispRepKind, 7>> m_cache;
};
