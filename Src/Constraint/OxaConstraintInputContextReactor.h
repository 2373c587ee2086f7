// The two host callbacks that carry a constraint command's picks into the module: the
// input-context reactor hears each nested pick begin and end (it runs the point monitor for
// the time of the pick), the selection callback hears the point and kind before a pick and
// the part picked after it.
#pragma once

#include "App/OxaCoreExport.h"
#include "Constraint/OxaConstraintAddingPointMonitor.h"
#include "OxaRmCString.h"
#include "assoc/KoConstraintSelectionCallback.h"
#include "ed/select/KoEdInputContextReactor.h"
#include "win/KoWinTypes.h"

class OXACORE_EXPORT OxaConstraintInputContextReactor : public KoEdInputContextReactor {
public:
    OxaConstraintInputContextReactor();
    ~OxaConstraintInputContextReactor() override;
    OxaConstraintInputContextReactor(const OxaConstraintInputContextReactor&) = delete;
    OxaConstraintInputContextReactor& operator=(const OxaConstraintInputContextReactor&) = delete;

    void beginNentsel(const wchar_t* prompt, bool pickFlag, int initGetFlags, const wchar_t* keywords) override;
    void endNentsel(int returnStatus, const KoDbObjectId& pickedEntity, const KoGePoint3d& pickedPoint,
                    const KoGeMatrix3d& xform, const resbuf* nest, const wchar_t* keyword) override;

    // A string of the host's constraint resources; empty when there is none.
    OxaRmCString getKoCmResourceString(unsigned int id) const;
    // Picking the second option of the coincident pick takes whole objects only.
    void disableAutoConstraintOptionForCoincidentCommand(const wchar_t* keyword);

    OxaConstraintAddingPointMonitor& pointMonitor() { return m_monitor; }

private:
    HMODULE m_resources = nullptr;
    OxaConstraintAddingPointMonitor m_monitor;
};

class OXACORE_EXPORT OxaConstraintSelectionCallback : public KoConstraintSelectionCallback {
public:
    void selectedObject(const KoGePoint3d& point, const KoDbFullSubentPath& path) override;
    void inputPoint(const KoGePoint3d& point, ConstraintType type, unsigned int flags) override;
    void aboutToSelect(ConstraintType type, const KoDbFullSubentPath& path, bool& accept) override;
    // The host's kind of constraint as the adding context's adding type.
    void getConstraintType(ConstraintType type);
};
