// Asks for one object on the command line. Only objects of the allowed classes are taken,
// optionally not those on locked layers; while the pick runs the prompt filters the host's
// rollover highlight, so that only objects it would take are highlighted under the cursor.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "Prompt/OxaUiAllowedClasses.h"
#include "Prompt/OxaUiPrBase.h"
#include "db/KoDbObjectId.h"
#include "KoResbuf.h"
#include "ed/select/KoEdInputContextReactor.h"
#include "ge/KoGePoint3d.h"

class KoDbEntity;
class KoRxClass;

class OXACORE_EXPORT OxaUiPrEntity : public OxaUiPrBase, public KoEdSSGetFilter2 {
public:
    OxaUiPrEntity(const wchar_t* message, const wchar_t* keywords);
    ~OxaUiPrEntity() override;

    OxaUiPr::Status go() override;

    bool filterLockedLayers() const { return m_filterLockedLayers; }
    Kova::ErrorStatus setFilterLockedLayers(bool filter);
    void setAllowNone(bool allow) { m_allowNone = allow; }
    void setUseShortErrorMessage(bool useShort) { m_useShortErrorMessage = useShort; }
    // eDuplicateKey (23) for a class already listed, eNullObjectPointer (3) for null.
    Kova::ErrorStatus addAllowedClass(KoRxClass* cls, bool exactClassOnly = false);

    // Valid after go() returned ok; kept otherwise.
    KoDbObjectId objectId() const { return m_objectId; }
    KoGePoint3d pickPoint() const { return m_pickPoint; }

    // Whether the entity is of an allowed class; with report, says why not on the command line.
    bool correctClass(const KoDbEntity* entity, bool report) const;

    Kova::ErrorStatus ssgetRolloverFilter(const KoDbFullSubentPath& subEntityPath,
                                          KoDbFullSubentPath& highlightPath) override;

protected:
    // What a pick gives: taken (stored, status 3), ask again, or end with status 0.
    enum PickVerdict { kPickTaken, kPickAgain, kPickFailed };
    // One turn's host pick; the nested prompt picks into block references.
    virtual int pickEntity(const wchar_t* prompt, kods_name ename, kods_point point);
    virtual PickVerdict takePick(const kods_name ename, const kods_point point);

    bool m_filterLockedLayers = false;
    OxaUiAllowedClasses m_allowedClasses;
    KoDbObjectId m_objectId;
    bool m_allowNone = false;
    KoGePoint3d m_pickPoint;
    bool m_useShortErrorMessage = false;
};
